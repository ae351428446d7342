#pragma once
// What a page says about a record file it could not read whole: the file's
// name, that it was kept as it is and that the page does not change it, then
// the read's failure (the whole path and the reason; on the page's notice the
// reason alone, the whole failure in its tool tip).

#include <QLabel>
#include <QString>

namespace KZ {
class file_result;
}

namespace quarn {

class RecordFileState;

// "<name> is damaged and was kept as it is; it is not changed here." and, on
// a line of its own, the failure's text.
QString damagedFileText(const KZ::file_result& failure);

// The same text in a warning box, for a save that met a damaged file.
void showDamagedFileBox(QWidget* parent, const KZ::file_result& failure);

// The notice a page shows above what it could not read; hidden while the page's
// file is whole or missing.
class DamagedFileNotice : public QLabel {
    Q_OBJECT

public:
    explicit DamagedFileNotice(QWidget* parent = nullptr);

    // Shows the text for a damaged file, hides the notice otherwise.
    void showState(const RecordFileState& state);
};

}  // namespace quarn
