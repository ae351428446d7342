#pragma once
// The one form every list gives a record whose file does not read whole: the
// row keeps its place among the others, names the file (its folder and its
// name), says that it is damaged and why, and gives the whole failure as its
// tool tip and a screen reader's description. The row never opens the record,
// so nothing the fitter does there writes the file.

#include "foundation/failure.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

class QFontMetrics;
class QWidget;

namespace KZ {
class serializable_base;
}

namespace quarn {

class DamagedRow {
    Q_DECLARE_TR_FUNCTIONS(DamagedRow)

public:
    explicit DamagedRow(KZ::file_result failure);

    // The row of a list's record after `read`: none when it read whole. A failed
    // read is logged with the file and the reason.
    static std::optional<DamagedRow> of(const KZ::file_result& read);
    // Reads `record` from its file for a list: its row when the file is damaged.
    static std::optional<DamagedRow> read(KZ::serializable_base& record);

    const KZ::file_result& failure() const { return failure_; }

    // "<folder>/<file>": which of many "info.session" files, say, is damaged.
    QString name() const;
    // The name shortened to `width` in `metrics`: the folder gives way first, so
    // the file's own name stays whole; only when even that does not fit is it
    // shortened too.
    QString fittedName(const QFontMetrics& metrics, int width) const;
    // "Damaged: <reason>".
    QString damageText() const;
    // Both on one line: "<folder>/<file>, damaged: <reason>".
    QString line() const;
    // What a screen reader names the row by: "<folder>/<file>, damaged".
    QString accessibleName() const;
    // The tool tip and the screen reader's description: the file is damaged and
    // kept, and the whole failure (path and reason).
    QString description() const;

    // Gives `widget`, which shows the row, its name, description and tool tip.
    void describe(QWidget& widget) const;

private:
    KZ::file_result failure_;
};

}  // namespace quarn
