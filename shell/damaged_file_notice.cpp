#include "shell/damaged_file_notice.h"

#include "core/app/display_profile.h"
#include "core/records/record_file_state.h"
#include "platform/gui/message_box.h"

#include <QFileInfo>

namespace quarn {

namespace {

// "<name> is damaged and was kept as it is; it is not changed here."
QString keptText(const KZ::file_result& failure) {
    return DamagedFileNotice::tr("%1 is damaged and was kept as it is; it is not changed here.")
        .arg(QFileInfo(toQString(failure.file())).fileName());
}

}  // namespace

QString damagedFileText(const KZ::file_result& failure) {
    return keptText(failure) + QLatin1Char('\n') + toQString(failure.text());
}

void showDamagedFileBox(QWidget* parent, const KZ::file_result& failure) {
    platform::showWarning(parent, DamagedFileNotice::tr("Damaged File"), damagedFileText(failure));
}

DamagedFileNotice::DamagedFileNotice(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setFont(DisplayProfile::instance()->fontNormal);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAccessibleName(tr("Damaged file"));
    hide();
}

void DamagedFileNotice::showState(const RecordFileState& state) {
    if (!state.isDamaged()) {
        clear();
        hide();
        return;
    }
    // Two short lines fit above a page on a laptop screen; the whole path
    // stands in the tool tip and is read to a screen reader.
    const KZ::file_result& failure = state.failure();
    setText(keptText(failure) + QLatin1Char('\n') + tr("Reason: %1").arg(toQString(failure.reason())));
    setToolTip(damagedFileText(failure));
    setAccessibleDescription(toolTip());
    show();
}

}  // namespace quarn
