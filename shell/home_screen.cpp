#include "shell/home_screen.h"

#include "core/app/global_data.h"
#include "core/app/leftover_files.h"
#include "core/records/bike_frame.h"
#include "core/records/record_file_walk.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "platform/gui/keyboard_walk.h"
#include "platform/gui/message_box.h"
#include "shell/bike_frame_button.h"
#include "shell/button_selection_widget.h"
#include "shell/client_column.h"
#include "shell/damaged_row.h"
#include "shell/login_screen.h"
#include "shell/new_bike_frame_dialog.h"
#include "shell/new_client_dialog.h"
#include "shell/new_session_dialog.h"
#include "shell/selection_window_parts.h"
#include "shell/session_button.h"

#include <QDebug>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>

#include <mutex>
#include <unordered_map>

namespace quarn {
namespace {

QString folderOf(const KZ::serializable_base& record) {
    return QFileInfo(QString::fromStdString(record.file_name())).absolutePath();
}

KZ::string8 toPath(const QString& path) {
    return KZ::string8(path.toUtf8().toStdString());
}

}  // namespace

HomeScreen::HomeScreen(LoginScreen* startUpScreen, QWidget* parent) : QWidget(parent) {
    if (startUpScreen) {
        connect(this, &HomeScreen::sigClientsLoaded, startUpScreen, &LoginScreen::slotClientsLoaded);
        connect(this, &HomeScreen::sigClientsLoadingComplete, startUpScreen, &LoginScreen::slotClientsLoadingComplete);
    }
    buildScreen();
    loadClients();
}

HomeScreen::~HomeScreen() = default;

template <class Record>
Record* HomeScreen::keep(std::unique_ptr<Record> record) {
    Record* kept = record.get();
    records.push_back(std::move(record));
    return kept;
}

ButtonSelectionWidget* HomeScreen::makeSessionColumn() {
    auto* column = new ButtonSelectionWidget(tr("Session"), this, true);
    column->hide();  // until it is placed in the session area
    connect(column, &ButtonSelectionWidget::sigCreateNew, this, &HomeScreen::slotCreateNewSession);
    connect(column, &ButtonSelectionWidget::sigSelectionMade, this, &HomeScreen::slotSessionSelected);
    return column;
}

void HomeScreen::buildScreen() {
    clientRows = new ClientColumn(this);
    bikeFrameButtons = new ButtonSelectionWidget(tr("Bike Frame"), this, true);
    bikeFrameButtons->hide();  // until it is placed in the bike frame area
    sessionButtons = makeSessionColumn();
    clientPlaceholder = makeCentredLabel(tr("Please select a Client first"));
    sessionPlaceholder = makeCentredLabel(tr("Please select a Bike Frame first"));
    searchBox = new QLineEdit(this);
    searchBox->setObjectName(QStringLiteral("searchBox"));
    searchBox->setAccessibleName(tr("Search Clients"));

    connect(clientRows, &ClientColumn::sigCreateNew, this, &HomeScreen::slotCreateNewClient);
    connect(bikeFrameButtons, &ButtonSelectionWidget::sigCreateNew, this, &HomeScreen::slotCreateNewBikeFrame);
    connect(searchBox, &QLineEdit::textChanged, this, &HomeScreen::slotSearchClicked);
    connect(clientRows, &ClientColumn::sigSelectionMade, this, &HomeScreen::slotClientSelected);
    connect(bikeFrameButtons, &ButtonSelectionWidget::sigSelectionMade, this, &HomeScreen::slotBikeFrameSelected);

    clientHeader = makeCentredLabel(tr("Select Client"));
    bikeFrameHeader = makeCentredLabel(tr("Select Bike Frame"));
    sessionHeader = makeCentredLabel(tr("Select Session"));

    clientArea = makeSelectionArea(this);
    clientArea->setWidget(clientRows);
    bikeFrameArea = makeSelectionArea(this);
    bikeFrameArea->setWidget(clientPlaceholder);
    sessionArea = makeSelectionArea(this);
    sessionArea->setWidget(sessionPlaceholder);

    gridLayout = new QGridLayout(this);
    gridLayout->addWidget(clientHeader, 0, 0, 1, 2);
    gridLayout->addWidget(bikeFrameHeader, 0, 2, 1, 2);
    gridLayout->addWidget(sessionHeader, 0, 4, 1, 4);
    gridLayout->addWidget(searchBox, 1, 0, 1, 2);
    gridLayout->addWidget(clientArea, 2, 0, 8, 2);
    gridLayout->addWidget(bikeFrameArea, 2, 2, 8, 2);
    gridLayout->addWidget(sessionArea, 2, 4, 8, 4);
    platform::orderTabsByLayout(*this);
}

QWidget* HomeScreen::bikeFrameAreaWidget() const {
    return bikeFrameArea->widget();
}

QWidget* HomeScreen::sessionAreaWidget() const {
    return sessionArea->widget();
}

void HomeScreen::loadClients() {
    clientRows->setClients({});
    clients.clear();
    // A studio keeps thousands of clients: each is read on the walking thread that
    // finds it, while the walk goes on, and the count follows every client in the
    // order of the walk. Nothing writes records while the clients load, so the
    // walk also removes the writes a killed run left unfinished.
    struct Read {
        std::unique_ptr<UserClient> record;
        KZ::file_result result;
    };
    const auto read = [](const QString& path) {
        Read read{std::make_unique<UserClient>(), {}};
        read.record->set_file_name(toPath(path));
        read.result = read.record->read_file_result();
        return read;
    };
    // The walking threads keep nothing but the records: each record holds its own
    // path, and the reads are put in walking order here. Memory a walking thread
    // allocated and the interface thread frees goes back to that thread's pool,
    // where nothing the interface does later can reuse it.
    std::mutex guard;
    std::vector<Read> reads;
    const std::vector<QString> paths =
        removeLeftoversFindingRecords(GlobalData::dataRootFolder(), QStringLiteral("info.client"),
                                      [&](const QString& path) {
                                          Read done = read(path);
                                          const std::lock_guard<std::mutex> lock(guard);
                                          reads.push_back(std::move(done));
                                      });
    std::unordered_map<std::string_view, Read*> byPath(reads.size());
    for (Read& done : reads) byPath.emplace(done.record->file_name(), &done);
    std::unordered_map<const UserClient*, DamagedRow> damaged;
    for (const QString& path : paths) {
        const auto found = byPath.find(toPath(path));
        Read unlisted = found == byPath.end() ? read(path) : Read{};
        Read& done = found == byPath.end() ? unlisted : *found->second;
        UserClient* record = keep(std::move(done.record));
        clients.push_back(record);
        if (std::optional<DamagedRow> damage = DamagedRow::of(done.result)) damaged.emplace(record, *damage);
        emit sigClientsLoaded(static_cast<int>(clients.size()));
    }
    // Sorted once, in the order of reading where clients sort alike.
    clientRows->setClients(clients, std::move(damaged));
    emit sigClientsLoadingComplete(static_cast<int>(clients.size()));
}

void HomeScreen::loadBikeFrames(UserClient* owner) {
    bikeFrameButtons->clearButtons();
    forEachRecordFile(folderOf(*owner), QStringLiteral("info.bike"), [this, owner](const QString& path) {
        auto* record = keep(std::make_unique<BikeFrame>(owner));
        record->set_file_name(toPath(path));
        const std::optional<DamagedRow> damage = DamagedRow::read(*record);
        bikeFrameButtons->insertButton(new BikeFrameButton(record, true, this), damage);
    });
    bikeFrameArea->setWidget(bikeFrameButtons);  // deletes the placeholder
    bikeFrameButtons->show();
    platform::orderTabsByLayout(*this);
}

void HomeScreen::loadSessions(UserClient* owner, BikeFrame* frame) {
    sessionButtons->clearButtons();
    if (!frame && !owner) {
        qDebug() << "Error: loadSessions needs a non-null client or bikeFrame pointer";
        return;
    }
    const QString folder = frame ? folderOf(*frame) : folderOf(*owner);
    forEachRecordFile(folder, QStringLiteral("info.session"), [this](const QString& path) {
        auto* record = keep(std::make_unique<Session>(bikeFrame, client));
        record->set_file_name(toPath(path));
        const std::optional<DamagedRow> damage = DamagedRow::read(*record);
        sessionButtons->insertButton(new SessionButton(record, false), damage);
    });
    sessionArea->setWidget(sessionButtons);  // deletes what the area showed before
    sessionButtons->show();
    platform::orderTabsByLayout(*this);
}

void HomeScreen::slotClientSelected(UserClient* chosen) {
    if (!chosen) return;
    client = chosen;
    loadBikeFrames(client);
    // The frames of another client have other sessions: until one is chosen the
    // session area asks for it. Replacing the area's widget deletes what it
    // showed; a column that was never placed goes too.
    ButtonSelectionWidget* oldColumn = sessionButtons;
    const bool oldColumnPlaced = sessionArea->widget() == oldColumn;
    sessionPlaceholder = makeCentredLabel(tr("Please select a Bike Frame first"));
    sessionArea->setWidget(sessionPlaceholder);
    if (!oldColumnPlaced) delete oldColumn;
    sessionButtons = makeSessionColumn();
}

void HomeScreen::slotBikeFrameSelected(QAbstractButton* button) {
    auto* chosen = qobject_cast<BikeFrameButton*>(button);
    if (!chosen) return;
    bikeFrame = chosen->record();
    loadSessions(nullptr, bikeFrame);
}

void HomeScreen::slotSessionSelected(QAbstractButton* button) {
    auto* chosen = qobject_cast<SessionButton*>(button);
    if (!chosen) return;
    session = chosen->record();
    const Session* active = GlobalData::instance()->activeSession;
    // The same session read twice is two records of one file.
    if (active && active->file_name() == session->file_name()) {
        platform::showPlainMessage(tr("This session is already active.  Click on the active session tab above to "
                                      "switch to it."),
                                   this);
        return;
    }
    if (!GlobalData::instance()->closeActiveSession()) return;
    makeActive(session);
}

void HomeScreen::makeActive(Session* chosen) {
    GlobalData::instance()->activeSession = chosen;
    emit sigActiveSessionAvailable();
}

void HomeScreen::slotCreateNewClient() {
    NewClientDialog dialog(clients, nullptr, this);
    connect(&dialog, &NewClientDialog::sigClientCreated, this, &HomeScreen::slotClientCreated);
    dialog.exec();
    searchBox->clear();  // shows every client again, the new one too
}

void HomeScreen::slotCreateNewBikeFrame() {
    NewBikeFrameDialog dialog(client, nullptr, this);
    connect(&dialog, &NewBikeFrameDialog::sigBikeFrameCreated, this, &HomeScreen::slotBikeFrameCreated);
    dialog.exec();
}

void HomeScreen::slotCreateNewSession() {
    NewSessionDialog dialog(bikeFrame, client, this);
    connect(&dialog, &NewSessionDialog::sigSessionCreated, this, &HomeScreen::slotSessionCreated);
    dialog.exec();
}

void HomeScreen::slotClientCreated(UserClient* newClient) {
    keep(std::unique_ptr<UserClient>(newClient));
    clientRows->insertClient(newClient);
    clientRows->choose(newClient);
}

void HomeScreen::slotBikeFrameCreated(BikeFrame* newBikeFrame) {
    keep(std::unique_ptr<BikeFrame>(newBikeFrame));
    auto* button = new BikeFrameButton(newBikeFrame, true, this);
    bikeFrameButtons->insertButton(button);
    button->click();
}

void HomeScreen::slotSessionCreated(Session* newSession) {
    keep(std::unique_ptr<Session>(newSession));
    auto* button = new SessionButton(newSession, false);
    sessionButtons->insertButton(button);
    button->click();
    // The dialog closed the previous session before it made this one, so the
    // click made it active; it is made active once more so that its pages are
    // built from the session as the dialog left it.
    makeActive(newSession);
}

void HomeScreen::slotSearchClicked() {
    clientRows->setSearchText(searchBox->text());
}

}  // namespace quarn
