#pragma once
// The main window's profile page: the operator's settings on the left and the
// site's on the right, each an editor with a Save button of its own.
//
// Nothing is loaded until slotReloadProfile(), which the main window calls once
// an operator has signed in. Every reload ends with a save of the operator's
// settings, and so does leaving the page.

#include "shell/activity_page_makers.h"

#include <QWidget>

class QHideEvent;

namespace quarn {

class FitterProfileEditor;
class SiteProfileEditor;

class ProfileScreen : public QWidget {
    Q_OBJECT

public:
    // `groupEditor` makes the measurement-group editor (unset while none exists).
    explicit ProfileScreen(MeasurementGroupEditorMaker groupEditor, QWidget* parent = nullptr);
    ~ProfileScreen() override;

signals:
    // After every save of the operator's settings.
    void signalProfileChanged();

public slots:
    // Loads both editors; only the administrator may edit the shop's details.
    void slotReloadProfile();
    // Saves the operator's settings.
    void slotUpdateAndWriteProfile();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    FitterProfileEditor* fitterEditor;
    SiteProfileEditor* siteEditor;
};

}  // namespace quarn
