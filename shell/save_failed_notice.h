#pragma once
// What a page that saves on its own says when a save failed: the file's name,
// that the changes stay on the page, and the reason. It stays until a later
// save of that file succeeds; the whole failure (path and reason) stands in its
// tool tip and is read to a screen reader.

#include <QLabel>

namespace KZ {
class file_result;
}

namespace quarn {

class SaveFailedNotice : public QLabel {
    Q_OBJECT

public:
    explicit SaveFailedNotice(QWidget* parent = nullptr);

    // Shows a failed save; hides the notice after one that succeeded.
    void showResult(const KZ::file_result& saved);
};

}  // namespace quarn
