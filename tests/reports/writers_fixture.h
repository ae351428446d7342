#pragma once
// The records a report page reads, wired as the program wires them: an active
// session of a client on a bike frame, the studio's site, the program's own
// codes and an application-data folder in the test's scratch folder.

#include "core/records/bike_frame.h"
#include "core/records/record_context.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "core/records/user_client.h"
#include "reports/cover_ranges.h"
#include "tests/foundation/scratch_files.h"

#include <QDir>
#include <QString>

#include <functional>

namespace quarn::test {

// A text typed with markup in it, and how a page must show it.
inline const QString typedMarkup = QStringLiteral("<i>x</i> & \"y\"");
inline const QString shownMarkup = QStringLiteral("&lt;i&gt;x&lt;/i&gt; &amp; &quot;y&quot;");

class WritersTest : public ScratchFileTest {
protected:
    void SetUp() override {
        ScratchFileTest::SetUp();
        appData = QString::fromStdString(scratch().string()) + QStringLiteral("/appdata/");
        QDir().mkpath(appData);
        client.firstName = QStringLiteral("Ann");
        client.lastName = QStringLiteral("Lee");
        frame.setMake(QStringLiteral("Alpha"));
        frame.setModel(QStringLiteral("Road"));
        session.postSessionNotes = QStringLiteral("Saddle up 5 mm");
        savedSite = site::instance().name;
        site::instance().name = QStringLiteral("Studio");

        RecordContext context;
        context.activeSession = [this] { return &session; };
        context.appDataFolder = [this] { return appData; };
        context.programTextOfParam = [this](int code) { return programText(code); };
        setRecordContext(std::move(context));
    }
    void TearDown() override {
        setRecordContext({});
        site::instance().name = savedSite;
        ScratchFileTest::TearDown();
    }

    // Every text the fitter types into the records, set to `text`.
    void typeEverywhere(const QString& text) {
        client.firstName = text;
        client.goals = text;
        frame.setMake(text);
        session.operatorFirstName = text;
        session.postSessionNotes = text;
        site::instance().name = text;
    }

    // The records the pages are about, as the report hands them over.
    ReportRecords records() {
        ReportRecords given;
        given.client = &client;
        given.bikeFrame = &frame;
        given.session = &session;
        given.studio = &site::instance();
        given.programText = programText;
        return given;
    }

    // The program's own texts, codes below 100.
    std::function<QString(int)> programText = [](int code) { return QStringLiteral("program %1").arg(code); };

    QString appData;  // with a trailing "/"
    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    QString savedSite;
};

}  // namespace quarn::test
