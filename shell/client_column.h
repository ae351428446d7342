#pragma once
// The home screen's client column: the "New Client" button on top of a list of
// every client, each row painted like a client's selection button, in
// their order. Clicking a row (or Space or Enter on the current row) chooses the
// client; clicking "New Client" asks for a new one. The chosen row, or the New
// button, is marked, one at a time; a row keeps its mark while the search hides it.

#include "shell/damaged_row.h"

#include <QWidget>

#include <unordered_map>
#include <vector>

class QAbstractItemModel;
class QListView;
class QModelIndex;
class QPushButton;

namespace quarn {

class ClientListModel;
class ClientRowDelegate;
class ClientSearchFilter;
class UserClient;
class UserClientButton;

class ClientColumn : public QWidget {
    Q_OBJECT

public:
    explicit ClientColumn(QWidget* parent);

    // Replaces every row, sorted; no client is chosen. A client in `damaged`
    // shows as the row of its damage, which cannot be chosen or edited.
    void setClients(std::vector<UserClient*> clients, std::unordered_map<const UserClient*, DamagedRow> damaged = {});
    void insertClient(UserClient* client);
    // Marks the client and reports it, as a click on its row does.
    void choose(UserClient* client);
    // Shows only the clients whose first or last name begins with `text`.
    void setSearchText(const QString& text);

    UserClient* chosenClient() const;
    QPushButton* newButton() const { return newRecordButton; }
    QListView* listView() const { return view; }
    // The rows the list shows now, top to bottom; ClientListModel's roles.
    QAbstractItemModel* shownRows() const;
    ClientRowDelegate* rowDelegate() const { return delegate; }

signals:
    void sigSelectionMade(UserClient* client);
    void sigCreateNew();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The client of a shown row; null for a damaged one.
    UserClient* wholeClientAt(const QModelIndex& index) const;
    void chooseShownRow(const QModelIndex& index);
    // Edits the row's client; an accepted edit chooses it, which reloads its frames.
    void editShownRow(const QModelIndex& index);

    QPushButton* newRecordButton;
    ClientListModel* clients;
    ClientSearchFilter* filter;
    UserClientButton* face;  // styles the rows; never shown
    ClientRowDelegate* delegate;
    QListView* view;
    // An Edit button was clicked, and the view's click on its row is still to come.
    bool editClickPending = false;
};

}  // namespace quarn
