/*
 * Turns a failed read's file_result into a list's damaged row. of and read return no row for a
 * good read and log a failed one. Every text method derives from the failure's file path and
 * reason, and description reuses the damaged-file notice's text.
 */
#include "shell/damaged_row.h"

#include "core/records/record_io.h"
#include "foundation/serializable.h"
#include "shell/damaged_file_notice.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QWidget>

#include <utility>

namespace quarn {

DamagedRow::DamagedRow(KZ::file_result failure) : failure_(std::move(failure)) {}

std::optional<DamagedRow> DamagedRow::of(const KZ::file_result& read) {
    if (read.ok()) return std::nullopt;
    qWarning().noquote() << toQString(read.text()) + QStringLiteral("; the file is kept as it is");
    return DamagedRow(read);
}

std::optional<DamagedRow> DamagedRow::read(KZ::serializable_base& record) {
    return of(record.read_file_result());
}

QString DamagedRow::name() const {
    const QFileInfo file(toQString(failure_.file()));
    // The immediate folder and the file name: "/d/c/f/s/info.session" gives "s/info.session".
    return file.dir().dirName() + QLatin1Char('/') + file.fileName();
}

QString DamagedRow::fittedName(const QFontMetrics& metrics, int width) const {
    const QFileInfo file(toQString(failure_.file()));
    const QString slashFile = QLatin1Char('/') + file.fileName();
    const int folderRoom = width - metrics.horizontalAdvance(slashFile);
    // Qt's shortening gives nothing where even the ellipsis has no room, but
    // gives a folder of one letter whole even where it does not fit.
    const QString folder = metrics.elidedText(file.dir().dirName(), Qt::ElideRight, folderRoom);
    // With a width of 100 and "/info.session" taking 70, the folder is shortened into 30. If that
    // gives nothing or still overflows, only the file name is shortened, into the whole 100.
    if (!folder.isEmpty() && metrics.horizontalAdvance(folder) <= folderRoom) return folder + slashFile;
    return metrics.elidedText(file.fileName(), Qt::ElideRight, width);
}

QString DamagedRow::damageText() const {
    return tr("Damaged: %1").arg(toQString(failure_.reason()));
}

QString DamagedRow::line() const {
    return tr("%1, damaged: %2").arg(name(), toQString(failure_.reason()));
}

QString DamagedRow::accessibleName() const {
    return tr("%1, damaged").arg(name());
}

QString DamagedRow::description() const {
    return damagedFileText(failure_);
}

void DamagedRow::describe(QWidget& widget) const {
    // The tool tip and the accessible description carry the same full text.
    widget.setAccessibleName(accessibleName());
    widget.setAccessibleDescription(description());
    widget.setToolTip(description());
}

}  // namespace quarn
