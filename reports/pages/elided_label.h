#pragma once
// A one-line label that shows as much of its text as its width holds, cut at
// the right with "...", and then gives the whole text in its tool tip, so a long
// title never pushes its row past the page or under its neighbours. The text
// is shown as typed: never as markup, and an "&" never turns into a buddy's
// keyboard shortcut.

#include <QLabel>
#include <QString>

namespace quarn {

class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    void setWholeText(const QString& text);
    const QString& wholeText() const { return whole; }
    // What the tool tip says besides the whole text: shown alone while the text
    // is whole, below the whole text while it is cut.
    void setDetails(const QString& text);
    bool isElided() const { return elided; }

    // The whole text's size; the smallest is a few letters wide, so the layout
    // may give the label less than its text.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // One line of `text` with the label's margins.
    QSize sizeFor(const QString& text) const;
    void showFitting();

    QString whole;
    QString details;
    bool elided = false;
};

}  // namespace quarn
