/*
 * A hidden, wrapping, mouse-selectable label that shows a failed write's file name and reason,
 * keeps the full failure text in its tool tip, and clears and hides itself after a success.
 */
#include "shell/save_failed_notice.h"

#include "core/app/display_profile.h"
#include "core/records/record_io.h"
#include "foundation/failure.h"

#include <QFileInfo>

namespace quarn {

SaveFailedNotice::SaveFailedNotice(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    setFont(DisplayProfile::instance()->fontNormal);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAccessibleName(tr("Save failed"));
    hide();
}

void SaveFailedNotice::showResult(const KZ::file_result& saved) {
    if (saved) {
        clear();
        setToolTip(QString());
        setAccessibleDescription(QString());
        hide();
        return;
    }
    // Only the last path component is shown, so a path such as a/b/fit.session appears as
    // fit.session.
    const QString name = QFileInfo(toQString(saved.file())).fileName();
    setText(tr("%1 could not be saved; the changes stay on this page until a save succeeds.").arg(name) +
            QLatin1Char('\n') + tr("Reason: %1").arg(toQString(saved.reason())));
    setToolTip(toQString(saved.text()));
    // The screen-reader description joins the visible text and the tool tip, so both are read.
    setAccessibleDescription(text() + QLatin1Char('\n') + toolTip());
    show();
}

}  // namespace quarn
