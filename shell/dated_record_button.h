#pragma once
// The selection button of a stored activity record: its title (the kind of
// activity when it has none) and its time of day; the latest record comes first.

#include "shell/sortable_button.h"

#include <QDateTime>
#include <QString>

namespace quarn {

class DatedRecordButton : public RecordButton {
    Q_OBJECT

public:
    // Reads the record's title and time where they stand, so they must outlive
    // the button. Never an Edit button and no parent; the column takes the button.
    DatedRecordButton(const QString& title, const QDateTime& dateTime, const QString& untitled);

    // At most the first 255 characters of a title, followed by "..." when there
    // were more: a file read from elsewhere can hold a title of any length,
    // which neither a button nor a log line should take whole.
    static QString shownTitle(const QString& title);

    // Equal at the same date and time; less (listed earlier) when later.
    bool isEqualTo(const SortableButton* other) const override;
    bool isLessThan(const SortableButton* other) const override;

    // The title shown, bounded by shownTitle.
    QString mainText() const override;
    QString bottomLeftText() const override;
    const QFont& bottomFont() const override;

private:
    const QString& title;
    const QDateTime& dateTime;
    QString untitled;
};

}  // namespace quarn
