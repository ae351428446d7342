#pragma once
// The clients of the home screen's column as a list model, in the order of their
// selection buttons, and the search box's filter over it. A list of rows costs
// nothing per client that is not on screen, where a button per client made every
// change of the column walk thousands of widgets.

#include "core/records/user_client.h"
#include "shell/damaged_row.h"

#include <QAbstractListModel>
#include <QMetaType>
#include <QRegularExpression>
#include <QSortFilterProxyModel>

#include <unordered_map>
#include <vector>

namespace quarn {

class ClientListModel : public QAbstractListModel {
    Q_OBJECT

public:
    // data() of ClientRole is the row's UserClient*; Qt::CheckStateRole tells the
    // chosen client; Qt::DisplayRole is "Last, First". A damaged client's row
    // gives DamagedRow's name as its display role, its "Damaged: <reason>" as
    // DamageRole (empty for a whole client), and its description as tool tip.
    enum Role { ClientRole = Qt::UserRole + 1, DamageRole };

    explicit ClientListModel(QObject* parent = nullptr);

    // Replaces every row; equal clients keep the order given. No client is chosen.
    // The clients in `damaged` did not read whole: each keeps its place as the
    // row of its damage.
    void setClients(std::vector<UserClient*> clients, std::unordered_map<const UserClient*, DamagedRow> damaged = {});
    // After every client it does not sort before, so equal ones keep their order
    // of insertion.
    void insertClient(UserClient* client);

    UserClient* clientAt(int row) const { return rows[static_cast<std::size_t>(row)]; }
    // -1 when the client has no row.
    int rowOf(const UserClient* client) const;

    // The client shown chosen (null for none); its row is repainted.
    void setChosen(UserClient* client);
    UserClient* chosen() const { return chosenClient; }
    // Null for a client that read whole.
    const DamagedRow* damageOf(const UserClient* client) const;
    // Repaints a client's row after its record changed.
    void refresh(const UserClient* client);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<UserClient*> rows;  // not owned
    std::unordered_map<const UserClient*, DamagedRow> damage;
    UserClient* chosenClient = nullptr;
};

// Shows the clients whose first or last name begins with the search text, any
// letter case, the text taken as a regular expression; every client when it is
// empty. A text that is not a valid pattern (a half-typed "(" or "[") is matched
// by its literal characters.
class ClientSearchFilter : public QSortFilterProxyModel {
    Q_OBJECT

public:
    explicit ClientSearchFilter(ClientListModel* clients, QObject* parent = nullptr);

    void setSearchText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    ClientListModel* clients;
    QRegularExpression pattern;
    bool everyone = true;
};

}  // namespace quarn

Q_DECLARE_METATYPE(quarn::UserClient*)
