#include "shell/damaged_file_notice.h"

#include "core/app/display_profile.h"
#include "core/records/record_file_state.h"
#include "platform/gui/message_box.h"

#include <QFileInfo>

namespace quarn {

QString damagedFileText(const KZ::file_result& failure) {
    const QString path = toQString(failure.file());
    return DamagedFileNotice::tr("%1 is damaged and was kept as it is; it is not changed here.")
               .arg(QFileInfo(path).fileName()) +
           QLatin1Char('\n') + toQString(failure.text());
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
    setText(damagedFileText(state.failure()));
    setAccessibleDescription(text());
    show();
}

}  // namespace quarn
