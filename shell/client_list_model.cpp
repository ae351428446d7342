/*
 * Keeps the client rows as a sorted vector of pointers, a map from damaged clients to their
 * damage, and the chosen client, and serves them through data(). A damaged row answers its
 * display, damage, accessible and tool-tip roles from its DamagedRow. Other roles of that row, and
 * every role of a whole row, come from the client. setChosen repaints only the old and new chosen
 * rows. The search filter on top reads clientAt on the model it was given, so it must filter that
 * same model.
 */
#include "shell/client_list_model.h"

#include "core/records/user_client.h"
#include "shell/client_button.h"

#include <algorithm>

namespace quarn {
namespace {

bool sortsBefore(const UserClient* a, const UserClient* b) {
    return UserClientButton::sortsBefore(*a, *b);
}

}  // namespace

ClientListModel::ClientListModel(QObject* parent) : QAbstractListModel(parent) {}

void ClientListModel::setClients(std::vector<UserClient*> clients,
                                 std::unordered_map<const UserClient*, DamagedRow> damaged) {
    beginResetModel();
    rows = std::move(clients);
    damage = std::move(damaged);
    std::stable_sort(rows.begin(), rows.end(), sortsBefore);
    // The choice is cleared inside the reset, because the old pointer may have no row among the
    // new clients.
    chosenClient = nullptr;
    endResetModel();
}

void ClientListModel::insertClient(UserClient* client) {
    // upper_bound places the client after every equal one: with rows A, B, B, a further B goes in
    // at index 3.
    const auto place = std::upper_bound(rows.begin(), rows.end(), client, sortsBefore);
    const int row = static_cast<int>(place - rows.begin());
    beginInsertRows(QModelIndex(), row, row);
    rows.insert(place, client);
    endInsertRows();
}

const DamagedRow* ClientListModel::damageOf(const UserClient* client) const {
    const auto found = damage.find(client);
    return found == damage.end() ? nullptr : &found->second;
}

int ClientListModel::rowOf(const UserClient* client) const {
    const auto found = std::find(rows.begin(), rows.end(), client);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

void ClientListModel::setChosen(UserClient* client) {
    const UserClient* before = chosenClient;
    chosenClient = client;
    // The old row is repainted even when it is the new one; only the second repaint is skipped
    // then.
    refresh(before);
    if (client != before) refresh(client);
}

void ClientListModel::refresh(const UserClient* client) {
    // A null client, or one with no row, repaints nothing; rowOf walks the rows from the top.
    const int row = client ? rowOf(client) : -1;
    if (row < 0) return;
    const QModelIndex at = index(row);
    emit dataChanged(at, at);
}

int ClientListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

QVariant ClientListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return QVariant();
    UserClient* client = clientAt(index.row());
    // A damaged row's own roles come first; ClientRole and CheckStateRole fall through to the
    // client's answers below.
    if (const DamagedRow* damaged = damageOf(client)) {
        switch (role) {
            case Qt::DisplayRole:
                return damaged->name();
            case DamageRole:
                return damaged->damageText();
            case Qt::AccessibleTextRole:
                return damaged->accessibleName();
            case Qt::ToolTipRole:
            case Qt::AccessibleDescriptionRole:
                return damaged->description();
            default:
                break;
        }
    }
    switch (role) {
        case ClientRole:
            return QVariant::fromValue(client);
        case Qt::DisplayRole:
            return UserClientButton::mainTextOf(*client);
        case Qt::CheckStateRole:
            return client == chosenClient ? Qt::Checked : Qt::Unchecked;
        default:
            return QVariant();
    }
}

ClientSearchFilter::ClientSearchFilter(ClientListModel* clients, QObject* parent)
    : QSortFilterProxyModel(parent), clients(clients) {
    setSourceModel(clients);
}

void ClientSearchFilter::setSearchText(const QString& text) {
    // An empty search accepts every row without matching any pattern.
    everyone = text.isEmpty();
    // The pattern is anchored at the start and ignores case: "sm" matches both "Smith" and
    // "SMALL".
    pattern = QRegularExpression(QStringLiteral("^") + text + QStringLiteral(".*"),
                                 QRegularExpression::CaseInsensitiveOption);
    if (!pattern.isValid()) {
        pattern.setPattern(QStringLiteral("^") + QRegularExpression::escape(text) + QStringLiteral(".*"));
    }
    // Filtering anew in one pass: a change that hides or shows rows scattered
    // over thousands of clients would otherwise be applied range by range.
    invalidate();
}

bool ClientSearchFilter::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    if (everyone) return true;
    const UserClient* client = clients->clientAt(sourceRow);
    // sourceRow is a row of the source model, so clientAt can index it directly.
    return pattern.match(client->firstName).hasMatch() || pattern.match(client->lastName).hasMatch();
}

}  // namespace quarn
