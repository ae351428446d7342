#pragma once
// The base of every activity page of a session: a widget with the name the
// unsaved-data question lists and a flag for changes that are not saved yet.

#include <QString>
#include <QWidget>

namespace quarn {

class ActivityWidgetBase : public QWidget {
    Q_OBJECT

public:
    explicit ActivityWidgetBase(QWidget* parent = nullptr);

    bool isDirty() const { return dirtyBit; }

    // Each page sets its title in its constructor; the report page keeps "".
    QString activityTitle;
    // Set by the page on a change, cleared after a successful save.
    bool dirtyBit = false;

public slots:
    // The operator's profile settings were saved. The session tabs call this on
    // the Kro, pose and legacy assessment pages, which override it to reread
    // what they show from the profile; other pages ignore it.
    virtual void slotProfileChanged();
};

}  // namespace quarn
