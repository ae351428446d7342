// The tracker as the program opens it: GlobalData's open request answering with
// the tracker kind and channel, and the built program finding a simulated
// tracker named by QUARN_SERIAL_PORTS.

#include "core/app/global_data.h"
#include "tests/support/isolated_environment.h"
#include "tests/tracker/norvale_test_sim.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tests/tracker/sim/t7300_sim.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <memory>

namespace {

using quarn::test::NorvaleSimProtocol;
using quarn::test::ScopedSerialPorts;
using quarn::test::SimulatedTracker;

std::unique_ptr<NorvaleSimProtocol> norvaleOnChannel(int channel) {
    return quarn::test::norvaleWithTestModel(channel);
}

TEST(TrackerConnection, OpenRequestAnswersWithTheKindAndTheChannel) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<quarn::test::SimProtocol>()> protocol;
        bool connected;
        int channel;
    };
    const Case cases[] = {
        {"7300", [] { return std::make_unique<quarn::test::T7300Sim>(); }, true, 0},
        {"Norvale on channel 11", [] { return norvaleOnChannel(11); }, true, 11},
        {"nothing answers", [] { return nullptr; }, false, 0},
    };
    quarn::GlobalData* data = quarn::GlobalData::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimulatedTracker sim(c.protocol());
        ASSERT_TRUE(sim.isReady());
        ScopedSerialPorts ports({sim.devicePath()});
        QSignalSpy answered(data, &quarn::GlobalData::sigTrackerConnected);
        data->slotOpenTrackerConnection();
        ASSERT_EQ(answered.count(), 1);
        EXPECT_EQ(answered.at(0).at(0).toBool(), c.connected);
        EXPECT_EQ(answered.at(0).at(1).toInt(), c.channel);
        EXPECT_EQ(data->tracker.isConnected(), c.connected);
        data->tracker.close();
    }
}

class QuarnWithTracker : public quarn::test::IsolatedTest {
protected:
    void TearDown() override {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
        IsolatedTest::TearDown();
    }
    QProcess program;
};

TEST_F(QuarnWithTracker, TheProgramLogsTheConnectionOfTheTrackerItFinds) {
    SimulatedTracker sim(std::make_unique<quarn::test::T7300Sim>());
    ASSERT_TRUE(sim.isReady());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");  // the virtual X screen, not the test's offscreen one
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    env.insert("QUARN_SERIAL_PORTS", QString::fromStdString(sim.devicePath()));
    program.setProcessEnvironment(env);
    // An administrator who already has a password, so that no dialog holds up
    // the start-up before it opens the tracker.
    const QString appData = QString::fromStdString(dataHome().string()) + "/Morvane/Quarn/";
    ASSERT_TRUE(QDir().mkpath(appData));
    QFile administrator(appData + "0.operator");
    ASSERT_TRUE(administrator.open(QIODevice::WriteOnly));
    administrator.write(
        "<operator>\r\n\t<firstname>Admin</firstname>\r\n\t<e-mail>Admin</e-mail>\r\n"
        "\t<passwordHash>0123456789abcdef0123456789abcdef</passwordHash>\r\n</operator>\r\n");
    administrator.close();
    program.setWorkingDirectory(QString::fromStdString(scratch().string()));
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(QUARN_APP_PATH), QStringList());
    ASSERT_TRUE(program.waitForStarted());

    const QString logPath = appData + "log0.txt";
    auto log = [&] {
        QFile f(logPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QElapsedTimer waited;
    waited.start();
    while (!log().contains("Connected to Duolith") && waited.elapsed() < 60000)
        if (program.waitForFinished(20)) break;

    const QByteArray written = log();
    EXPECT_TRUE(written.contains("Open call status isOkay:  true")) << written.constData();
    EXPECT_TRUE(written.contains("Connected to Duolith")) << written.constData();
    EXPECT_NE(sim.received().find("?c\r"), std::string::npos) << "the 7300 was asked who it is";
}

}  // namespace
