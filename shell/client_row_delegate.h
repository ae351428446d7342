#pragma once
// Paints each row of the client list with the look of a client's selection
// button: the same face under the program's style sheet (chosen, hovered), the
// same texts and the Edit button in its corner. A click on the Edit button is
// reported, not taken as a choice of the row. A damaged client's row is painted
// as the lists' damaged row, without an Edit button.

#include <QStyledItemDelegate>

namespace quarn {

class UserClientButton;

class ClientRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // `face`: a client button with an Edit button that is never shown, styled
    // where the rows are; `gap`: the space below each row.
    ClientRowDelegate(UserClientButton* face, int gap, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Where the Edit button of the row at `row` sits.
    QRect editRect(const QRect& row) const;

signals:
    void editClicked(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    QRect faceRect(const QRect& row) const;

    UserClientButton* face;
    int gap;
};

}  // namespace quarn
