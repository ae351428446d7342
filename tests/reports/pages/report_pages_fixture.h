#pragma once
// A client for the report page and its fit-summary picker: the bike frame
// "Alpha" with the active session "Morning" and the session "Empty" (no
// summary), and the frame "Beta" with the session "Evening". Message boxes are
// answered and recorded by the dialogs fixture.

#include "tests/shell/dialogs_fixture.h"

namespace quarn::test {

class ReportPagesTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        const QString clientFolder = path(QStringLiteral("ann@example.com"));
        store(client, clientFolder, "info.client");
        storeFrame(activeFrame, QStringLiteral("Alpha"), clientFolder + QStringLiteral("/Alpha"));
        storeFrame(otherFrame, QStringLiteral("Beta"), clientFolder + QStringLiteral("/Beta"));

        sessionFolder = clientFolder + QStringLiteral("/Alpha/Morning");
        active.title = QStringLiteral("Morning");
        store(active, sessionFolder, "info.session");
        Session empty(&activeFrame, &client);
        empty.title = QStringLiteral("Empty");
        store(empty, clientFolder + QStringLiteral("/Alpha/Empty"), "info.session");
        Session evening(&otherFrame, &client);
        evening.title = QStringLiteral("Evening");
        evening.postSessionNotes = eveningSummary;
        store(evening, clientFolder + QStringLiteral("/Beta/Evening"), "info.session");

        GlobalData::instance()->activeSession = &active;
    }

    void storeFrame(BikeFrame& frame, const QString& make, const QString& folder) {
        frame.setMake(make);
        frame.setModel(QStringLiteral("Road"));
        store(frame, folder, "info.bike");
    }

    // The summary the active session's file holds now.
    QString storedSummary() const {
        Session stored(nullptr, nullptr);
        stored.set_file_name(active.file_name());
        EXPECT_TRUE(stored.read_file().is_okay());
        return stored.postSessionNotes;
    }

    const QString eveningSummary = QStringLiteral("Saddle up 5 mm\n\n  Cleats back");
    UserClient client;
    BikeFrame activeFrame{&client};
    BikeFrame otherFrame{&client};
    Session active{&activeFrame, &client};
    QString sessionFolder;
};

}  // namespace quarn::test
