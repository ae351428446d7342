/*
 * Shows a stored activity as a sortable button whose text and order both come from the referenced
 * title and date-time; the order goes by time alone, latest first.
 */
#include "shell/dated_record_button.h"

#include "core/app/display_profile.h"

namespace quarn {

DatedRecordButton::DatedRecordButton(const QString& title, const QDateTime& dateTime, const QString& untitled)
    : RecordButton(false, QSize(200, 85), nullptr), title(title), dateTime(dateTime), untitled(untitled) {}

bool DatedRecordButton::isEqualTo(const SortableButton* other) const {
    const auto* that = dynamic_cast<const DatedRecordButton*>(other);
    // A button of another kind is never equal or less, so it does not take part in the order by
    // time.
    return that && dateTime == that->dateTime;
}

bool DatedRecordButton::isLessThan(const SortableButton* other) const {
    const auto* that = dynamic_cast<const DatedRecordButton*>(other);
    // The comparison is reversed: a later time counts as less, so that button sorts ahead.
    return that && that->dateTime < dateTime;
}

QString DatedRecordButton::shownTitle(const QString& title) {
    constexpr int mostCharacters = 255;
    // A 300-character title shows as its first 255 characters plus "...", 258 in all; a title of
    // 255 or fewer is unchanged.
    if (title.size() <= mostCharacters) return title;
    return title.left(mostCharacters) + QStringLiteral("...");
}

QString DatedRecordButton::mainText() const {
    return title.isEmpty() ? untitled : shownTitle(title);
}

QString DatedRecordButton::bottomLeftText() const {
    // Only the time of day is shown; the date plays no part in the text.
    return tr("Time: ") + dateTime.toString(QStringLiteral("hh:mm:ss"));
}

const QFont& DatedRecordButton::bottomFont() const {
    return DisplayProfile::instance()->fontSmall;
}

}  // namespace quarn
