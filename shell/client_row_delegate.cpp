/*
 * Paints each client row with a UserClientButton that is never shown, the face. Its style, palette
 * and fonts give the row its look, and its laid-out Edit button tells where Edit sits. faceRect
 * trims the gap off each row, and editRect lays the face out at that size and maps its Edit button
 * into the row. paint and editorEvent both use editRect, so what is drawn and what is clicked
 * agree. The checked, hover and focus states come from the model and the view for each row, not
 * from the face.
 */
#include "shell/client_row_delegate.h"

#include "shell/client_button.h"
#include "shell/client_list_model.h"

#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace quarn {
namespace {

// The face `button` would paint at `rect`, neither hovered nor focused.
QStyleOptionButton faceOf(const QPushButton& button, const QRect& rect) {
    // Takes the button's own palette, font and state, then drops hover and focus, which belong to
    // the unshown widget and not to the row being painted.
    QStyleOptionButton option;
    option.initFrom(&button);
    option.rect = rect;
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.state |= QStyle::State_Raised;
    option.text = button.text();
    return option;
}

}  // namespace

ClientRowDelegate::ClientRowDelegate(UserClientButton* face, int gap, QObject* parent)
    : QStyledItemDelegate(parent), face(face), gap(gap) {
    if (QPushButton* edit = face->editButton()) {
        // The face is never shown, so neither is its Edit button: its layout places
        // it all the same.
        QSizePolicy policy = edit->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        edit->setSizePolicy(policy);
    }
}

QRect ClientRowDelegate::faceRect(const QRect& row) const {
    // The gap stays unpainted under the face: a 300×90 row with a gap of 6 gives a 300×84 face.
    return row.adjusted(0, 0, 0, -gap);
}

QRect ClientRowDelegate::editRect(const QRect& row) const {
    const QRect area = faceRect(row);
    if (!face->editButton()) return QRect();
    // The face is laid out again only when the size changes, so rows of one width lay it out once.
    if (face->size() != area.size()) {
        // The face is never shown, so its layout is placed by hand.
        face->resize(area.size());
        face->layout()->setGeometry(QRect(QPoint(), area.size()));
    }
    // The Edit button's geometry is in the face's own coordinates; translating it by the face's
    // top-left puts it in the view's coordinates.
    return face->editButton()->geometry().translated(area.topLeft());
}

QSize ClientRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    face->ensurePolished();
    // The height is the face's preferred height, at least its minimum, plus the gap. The width is
    // only the face's minimum, so the view's width decides the rest.
    const QSize button = face->sizeHint().expandedTo(face->minimumSize());
    return QSize(face->minimumWidth(), button.height() + gap);
}

void ClientRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* client = index.data(ClientListModel::ClientRole).value<UserClient*>();
    // A row without a client paints nothing.
    if (!client) return;
    face->ensurePolished();
    const QRect area = faceRect(option.rect);
    QStyleOptionButton button = faceOf(*face, area);
    // Checked comes from the model, and hover and focus from the view, so each row shows its own
    // state on the one shared face.
    if (index.data(Qt::CheckStateRole).toInt() == Qt::Checked) button.state |= QStyle::State_On;
    if (option.state & QStyle::State_MouseOver) button.state |= QStyle::State_MouseOver;
    if (option.state & QStyle::State_HasFocus) button.state |= QStyle::State_HasFocus;

    painter->save();
    face->style()->drawControl(QStyle::CE_PushButton, &button, painter, face);
    painter->setPen(QPen(face->palette().brush(face->foregroundRole()), 1));
    const QString damage = index.data(ClientListModel::DamageRole).toString();
    if (!damage.isEmpty()) {
        // A damaged client's row, as every list shows one: no Edit button.
        drawRecordTexts(*painter, area, index.data(Qt::DisplayRole).toString(), damage, QString(), face->bottomFont());
        painter->restore();
        return;
    }
    drawRecordTexts(*painter, area, UserClientButton::mainTextOf(*client), UserClientButton::ageTextOf(*client),
                    UserClientButton::birthdayTextOf(*client), face->bottomFont());
    if (QPushButton* edit = face->editButton()) {
        // Drawn at editRect, the same rectangle editorEvent tests clicks against.
        const QStyleOptionButton editFace = faceOf(*edit, editRect(option.rect));
        painter->setFont(edit->font());
        edit->style()->drawControl(QStyle::CE_PushButton, &editFace, painter, edit);
    }
    painter->restore();
}

bool ClientRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    const QEvent::Type type = event->type();
    // A press, release or double click inside the Edit rectangle is consumed, so none of them
    // selects the row; only the release emits editClicked.
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const bool damaged = !index.data(ClientListModel::DamageRole).toString().isEmpty();
        if (!damaged && mouse->button() == Qt::LeftButton && editRect(option.rect).contains(mouse->pos())) {
            if (type == QEvent::MouseButtonRelease) emit editClicked(index);
            return true;  // the Edit button's, not a choice of the row
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

}  // namespace quarn
