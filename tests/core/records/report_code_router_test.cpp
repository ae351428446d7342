/*
 * Checks that ActivityKroData::textOfParam hands each report code to the record owning its range:
 * program text below 100, then client, session, site, bike frame, bike components, and the Kro
 * record itself. The fixture wires a client, frame, session and Kro record together and gives the
 * record context a programTextOfParam that echoes its code, so replies from the lowest range can
 * be recognised. The session is reached only through the context's active session, and the site
 * only through the site singleton.
 */
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "core/records/user_client.h"
#include "tests/core/records/record_test_support.h"

#include <gtest/gtest.h>

namespace quarn {
namespace {

class ReportCodeRouterTest : public test::RecordTest {
protected:
    void SetUp() override {
        test::RecordTest::SetUp();
        RecordContext context = recordContext();
        context.programTextOfParam = [](int code) { return QStringLiteral("program %1").arg(code); };
        setRecordContext(context);
        client.firstName = "Jane";
        frame.setMake("Makerton");
        frame.setModel("M5");
        session.title = "Fit";
        session.operatorEmail = "ann@example.com";
        kro.title = "Kro title";
        kro.notes = "a-b";
        kro.components.crankLength = 172.5;
        // site::instance() is shared by every test, so the name set here is cleared again in
        // TearDown.
        site::instance().name = "Shop";
    }
    void TearDown() override {
        site::instance().name.clear();
        test::RecordTest::TearDown();
    }

    UserClient client;
    // Members are built in declaration order, so the client exists before the frame and session
    // take its address.
    BikeFrame frame{&client};
    Session session{&frame, &client};
    ActivityKroData kro{&frame};
};

TEST_F(ReportCodeRouterTest, SendsEachRangeToItsRecord) {
    // The session range is answered only when the context's active session is set, so it is set
    // before any code is asked.
    active = &session;
    // Each range is probed at a code with a known text and at its last code, which gives that
    // record's own unknown text; 72000 falls in no range and gets a generic text, and -5, below
    // every range, gets the Kro record's unknown text. 71003 shows the crank length with its unit,
    // and 73001 wraps the hyphen in nobr.
    const test::CodeText cases[] = {
        {0, "program 0"},
        {99, "program 99"},
        {100, "Jane"},
        {299, "UserClient::textOfParam Unknown Parameter code: 299"},
        {312, "ann@example.com"},
        {399, "Session::textOfParam Unknown Parameter code: 399"},
        {400, "Shop"},
        {69999, "site::textOfParam Unknown Parameter code: 69999"},
        {70020, "Makerton, M5"},
        {70999, "BikeFrame::textOfParam Unknown Parameter code: 70999"},
        {71003, "172.5 mm"},
        {71999, "BikeComponents::textOfParam Unknown Parameter code: 71999"},
        {72000, "Unknown parameter code: 72000"},
        {73000, "Kro title"},
        {73001, "a<nobr>-</nobr>b"},
        {-5, "ActivityKroData::textOfParam Unknown Parameter code: -5"},
    };
    test::expectCodeTexts(cases, [&](int code) { return kro.textOfParam(code, true, true); });
}

// Without a session, or with a session that has no client or frame, codes for those records get
// the Kro record's unknown text.
TEST_F(ReportCodeRouterTest, MissingRecordsGiveTheUnknownCodeText) {
    Session bare(nullptr, nullptr);
    const struct {
        Session* session;
        int code;
    } cases[] = {
        {nullptr, 100}, {nullptr, 300}, {nullptr, 70020}, {&bare, 100}, {&bare, 70020},
    };
    for (const auto& c : cases) {
        active = c.session;
        EXPECT_EQ(kro.textOfParam(c.code, true, true),
                  QString("ActivityKroData::textOfParam Unknown Parameter code: %1").arg(c.code))
            << c.code << (c.session ? " with a bare session" : " without a session");
    }
    active = nullptr;
    EXPECT_EQ(kro.textOfParam(400, true, true), "Shop");  // the site needs no session

    // An empty context has no programTextOfParam, so even a program-range code gets the Kro
    // record's unknown text.
    setRecordContext({});
    EXPECT_EQ(kro.textOfParam(10, true, true), "ActivityKroData::textOfParam Unknown Parameter code: 10");
}

}  // namespace
}  // namespace quarn
