/*
 * Builds the client column as a New button over a list view. The view's rows come from
 * ClientListModel through ClientSearchFilter and are painted by ClientRowDelegate, which uses a
 * hidden client button as its style. Clicks, Space or Enter on the current row, and the delegate's
 * Edit signal all go through wholeClientAt, which drops damaged rows. They then go through choose,
 * which marks the row in the model before it emits sigSelectionMade. The editClickPending flag
 * ties an Edit click to the view's click that follows it, so that click does not choose the row a
 * second time.
 */
#include "shell/client_column.h"

#include "shell/button_selection_widget.h"
#include "shell/client_button.h"
#include "shell/client_list_model.h"
#include "shell/client_row_delegate.h"
#include "shell/new_client_dialog.h"

#include <QKeyEvent>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace quarn {

ClientColumn::ClientColumn(QWidget* parent)
    : QWidget(parent),
      newRecordButton(ButtonSelectionWidget::makeNewButton(tr("Client"), this)),
      clients(new ClientListModel(this)),
      filter(new ClientSearchFilter(clients, this)),
      face(new UserClientButton(nullptr, true, this)),
      view(new QListView(this)) {
    auto* columnLayout = new QVBoxLayout(this);
    columnLayout->addWidget(newRecordButton);
    columnLayout->addWidget(view);
    face->hide();
    // The delegate is made once the layout exists, so it can take the layout's spacing.
    delegate = new ClientRowDelegate(face, columnLayout->spacing(), this);

    view->setModel(filter);
    view->setItemDelegate(delegate);
    view->setUniformItemSizes(true);  // every row is one button high: nothing to measure per client
    view->setSelectionMode(QAbstractItemView::NoSelection);  // the mark is the chosen client's
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    view->viewport()->setAutoFillBackground(false);  // the column's ground shows between the rows
    view->viewport()->setAttribute(Qt::WA_Hover);
    // Lets eventFilter turn Space, Return and Enter on the current row into a choice.
    view->installEventFilter(this);

    connect(newRecordButton, &QPushButton::clicked, this, &ClientColumn::sigCreateNew);
    connect(view, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The view reports the release on a row's Edit button as a click on the
        // row too, right after the edit: that one is the Edit button's.
        if (std::exchange(editClickPending, false)) return;
        chooseShownRow(index);
    });
    connect(delegate, &ClientRowDelegate::editClicked, this, &ClientColumn::editShownRow);
}

void ClientColumn::setClients(std::vector<UserClient*> listed,
                              std::unordered_map<const UserClient*, DamagedRow> damaged) {
    clients->setClients(std::move(listed), std::move(damaged));
}

void ClientColumn::insertClient(UserClient* client) {
    clients->insertClient(client);
}

void ClientColumn::choose(UserClient* client) {
    // The model is marked before the signal, so a slot that reads chosenClient already sees this
    // client.
    clients->setChosen(client);
    emit sigSelectionMade(client);
}

void ClientColumn::setSearchText(const QString& text) {
    filter->setSearchText(text);
}

UserClient* ClientColumn::chosenClient() const {
    return clients->chosen();
}

QAbstractItemModel* ClientColumn::shownRows() const {
    return filter;
}

UserClient* ClientColumn::wholeClientAt(const QModelIndex& index) const {
    // Through the filter the role still yields the model's pointer, so a filtered index needs no
    // mapping.
    auto* client = index.data(ClientListModel::ClientRole).value<UserClient*>();
    // A damaged client's row opens nothing, so nothing writes its file.
    return client && !clients->damageOf(client) ? client : nullptr;
}

void ClientColumn::chooseShownRow(const QModelIndex& index) {
    if (UserClient* client = wholeClientAt(index)) choose(client);
}

void ClientColumn::editShownRow(const QModelIndex& index) {
    // The flag is set before the damaged check, so an Edit on a damaged row still swallows the
    // click that follows.
    editClickPending = true;
    UserClient* client = wholeClientAt(index);
    if (!client) return;
    NewClientDialog dialog({}, client, window());
    // A rejected dialog leaves the current choice and mark as they were.
    if (dialog.exec() == QDialog::Accepted) choose(client);
}

bool ClientColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Without a valid current index the key is not taken and goes on to the view.
        if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) && view->currentIndex().isValid()) {
            chooseShownRow(view->currentIndex());
            // The key is consumed so the view does not act on it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quarn
