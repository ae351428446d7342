#pragma once
// The help page of one assessment page: its sections in a read-only text view.

#include <QDialog>

class QTextDocument;
class QTextEdit;

namespace quarn {

struct PageDescription;

class AssessmentHelpDialog : public QDialog {
    Q_OBJECT

public:
    explicit AssessmentHelpDialog(const PageDescription& page, QWidget* parent = nullptr);

    QTextDocument* document() const { return document_; }

private:
    QTextEdit* text_;
    QTextDocument* document_;  // owned by the dialog
};

}  // namespace quarn
