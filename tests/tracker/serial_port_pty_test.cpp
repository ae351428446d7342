// KZ::serial_port on the termios library, talking to a simulated tracker over a
// real pseudo-terminal: one test per operation.

#include "platform/serial_port.h"
#include "tests/support/log_capture.h"
#include "tests/tracker/sim/simulated_tracker.h"
#include "tracker/serial_port.h"
#include "tracker/tracker3d_wait.h"

#include <gtest/gtest.h>

#include <chrono>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using quarn::test::ScopedSerialPorts;
using quarn::test::SimulatedTracker;

// Each test has one simulated tracker listed as the only serial port, so port number 1 opens it.
// SetUp stores the line settings and opens that port.
class SerialPortPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim.isReady());
        // These are stored before `open`, which then applies them to the device.
        port.set_baud_rate(115200);
        port.set_parity(0);
        port.set_data_bits(8);
        port.set_handshake_row(1);
        port.set_handshake_column(1);
        port.set_stop_bits(1);
        ASSERT_EQ(port.open(1), KZ::serial_ok);
    }

    // The device's line settings as another opener sees them.
    termios deviceSettings() const {
        termios tio{};
        // A second, non-blocking descriptor that will not become the controlling terminal, closed
        // right after the settings are read.
        const int fd = ::open(sim.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(tcgetattr(fd, &tio), 0);
        ::close(fd);
        return tio;
    }

    // Polls bytes_waiting until it reaches `count`, or 20 seconds have passed
    // and they never came.
    int waitForBytes(int count) {
        KZ::tracker3d_deadline deadline(20.0);
        int waiting = port.bytes_waiting();
        // A negative result ends the wait at once and is returned unchanged, so device errors
        // surface as they are.
        while (waiting >= 0 && waiting < count && !deadline.passed()) {
            KZ::wait_seconds(0.002);
            waiting = port.bytes_waiting();
        }
        return waiting;
    }

    // Members are built in this order and destroyed in reverse: the port closes before the port
    // list is restored and before the device disappears.
    SimulatedTracker sim;
    ScopedSerialPorts ports{{sim.devicePath()}};
    KZ::serial_port port;
};

// A pseudo-terminal refuses parity and character sizes other than 8 bits, so only
// the rate and the stop bits can be seen changing here.
TEST_F(SerialPortPty, ConfigureSetsARawLineAndAppliesChangesAtOnce) {
    // These are the settings SetUp's open applied: 8 data bits and no parity, extra stop bit,
    // hardware flow control or line processing.
    termios tio = deviceSettings();
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B115200));
    EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u) << "bytes must pass untouched";
    EXPECT_EQ(tio.c_oflag & OPOST, 0u);

    // On an open port each setter changes the device at once, as the separate read below shows.
    EXPECT_EQ(port.set_baud_rate(9600), KZ::serial_ok);
    EXPECT_EQ(port.set_stop_bits(2), KZ::serial_ok);
    tio = deviceSettings();
    EXPECT_EQ(cfgetospeed(&tio), static_cast<speed_t>(B9600));
    EXPECT_EQ(tio.c_cflag & CSTOPB, static_cast<tcflag_t>(CSTOPB));

    // 14400 has no termios speed: refused, and the line keeps its rate.
    EXPECT_EQ(port.set_baud_rate(14400), KZ::serial_bad_baud_rate);
    EXPECT_EQ(cfgetospeed(&(tio = deviceSettings())), static_cast<speed_t>(B9600));
}

TEST_F(SerialPortPty, WriteDeliversEveryByteUnchanged) {
    // The bytes are given with an explicit length so the NUL and the high bytes are sent rather
    // than ending the string.
    const std::string bytes("\x80\x01\r\n\0\xff\x03", 7);
    EXPECT_EQ(port.write(static_cast<int>(bytes.size()), bytes.data(), 1), 7);
    EXPECT_EQ(port.write_string("i0\rb0\r", 0), 6);
    // 13 bytes arrive in total: 7 raw ones and 6 of text.
    ASSERT_TRUE(sim.waitForReceived(13));
    EXPECT_EQ(sim.received(), bytes + "i0\rb0\r");
    // A zero-length write reports nothing written rather than a count of 0.
    EXPECT_EQ(port.write(0, bytes.data(), 0), KZ::serial_nothing_written);
}

TEST_F(SerialPortPty, ReadTakesWhatHasArrivedEvenInPieces) {
    char buffer[64] = {};
    // With nothing to read, `read` reports failure rather than 0.
    EXPECT_EQ(port.read(sizeof buffer, buffer, 1), KZ::serial_failed) << "nothing has arrived";

    const std::string reply = "model: 7300\rversion: 1.2\r";
    sim.sendChunked(reply, 5, 15);
    std::string got;
    KZ::tracker3d_deadline deadline(20.0);  // only ends a reply that never comes
    // Pieces are appended as they arrive until the whole reply is there.
    while (got.size() < reply.size() && !deadline.passed()) {
        const int n = port.read(sizeof buffer, buffer, 1);
        if (n > 0) got.append(buffer, static_cast<std::size_t>(n));
        KZ::wait_seconds(0.001);
    }
    EXPECT_EQ(got, reply);
}

TEST_F(SerialPortPty, BytesWaitingCountsReceivedBytes) {
    EXPECT_EQ(port.bytes_waiting(), 0);
    sim.send("12345");
    EXPECT_EQ(waitForBytes(5), 5);
    char buffer[2];
    EXPECT_EQ(port.read(2, buffer, 0), 2);
    // Reading 2 of the 5 bytes leaves 3 counted.
    EXPECT_EQ(port.bytes_waiting(), 3);
}

TEST_F(SerialPortPty, WaitingForBytesEndsWhenTheyComeOrTheTimeIsUp) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point quiet = Clock::now();
    EXPECT_EQ(port.wait_for_bytes(60), 0);
    // With nothing sent, the 60 ms wait returns 0 after close to its full time; 5 ms of slack is
    // allowed.
    EXPECT_GE(Clock::now() - quiet, std::chrono::milliseconds(55));
    sim.send("12345");
    const Clock::time_point sent = Clock::now();
    // With bytes already sent, the 20 000 ms wait returns a positive count well before it runs
    // out.
    EXPECT_GT(port.wait_for_bytes(20000), 0);
    EXPECT_LT(Clock::now() - sent, std::chrono::seconds(10));
}

TEST_F(SerialPortPty, PurgeEmptiesTheInputButNotWhatWasWritten) {
    sim.sendGarbage(40, 7);
    ASSERT_EQ(waitForBytes(40), 40);
    // Written before the purge, and it still reaches the device, while the 40 garbage bytes are
    // dropped.
    EXPECT_EQ(port.write_string("stop\r", 1), 5);
    EXPECT_EQ(port.purge(), KZ::serial_ok);
    EXPECT_EQ(port.bytes_waiting(), 0);
    ASSERT_TRUE(sim.waitForReceived(5));
    EXPECT_EQ(sim.received(), "stop\r");
}

TEST_F(SerialPortPty, ModemLinesOnADeviceWithoutThemCountAsDone) {
    // A pseudo-terminal has no modem lines, yet each of the four calls reports success.
    EXPECT_EQ(port.control_52(), KZ::serial_ok);
    EXPECT_EQ(port.control_54(), KZ::serial_ok);
    EXPECT_EQ(port.control_53(), KZ::serial_ok);
    EXPECT_EQ(port.control_51(), KZ::serial_ok);
}

TEST_F(SerialPortPty, TheDeviceIsHeldByOnePortAndFreedByClose) {
    KZ::serial_port second;
    EXPECT_EQ(second.open(1), KZ::serial_already_open) << "the device is busy";
    EXPECT_EQ(second.last_error(), quarn::platform::kSerialBusy);
    EXPECT_EQ(second.open(2), KZ::serial_bad_port) << "only one device is listed";

    // Closing frees the device for the second port.
    EXPECT_EQ(port.close(), KZ::serial_ok);
    // Every close frees its slot: more opens than there are slots all succeed.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(second.open(1), KZ::serial_ok) << i;
        ASSERT_EQ(second.close(), KZ::serial_ok) << i;
    }
}

TEST_F(SerialPortPty, ADeviceThatGoesAwayIsReportedAsGoneNeverAsNoData) {
    EXPECT_FALSE(port.device_gone());
    // Once the device is gone, each call reports it as gone rather than as no data, and close
    // still succeeds.
    sim.vanish();
    char buffer[8];
    EXPECT_EQ(port.bytes_waiting(), KZ::serial_device_gone);
    EXPECT_EQ(port.read(sizeof buffer, buffer, 0), KZ::serial_device_gone);
    EXPECT_EQ(port.write_string("d\r", 0), KZ::serial_device_gone);
    EXPECT_TRUE(port.device_gone());
    EXPECT_EQ(port.close(), KZ::serial_ok);
    // After close, calls report the port as not open rather than gone.
    EXPECT_EQ(port.read(sizeof buffer, buffer, 0), KZ::serial_not_open);
}

TEST_F(SerialPortPty, ListedPathsThatAreNoSerialDeviceAreRefused) {
    // HOME is the test process's own temporary folder.
    const std::string fileName = std::string(std::getenv("HOME")) + "/not-a-tty";
    std::ofstream(fileName) << "plain text";
    // Port numbers follow list order: 1 is the simulated device, 2 a missing path, 3 a plain file.
    ScopedSerialPorts listed({sim.devicePath(), "/dev/quarn-no-such-device", fileName});
    KZ::serial_port other;
    quarn::test::LogCapture log;
    EXPECT_EQ(other.open(2), KZ::serial_bad_port) << "missing device";
    EXPECT_EQ(other.open(3), KZ::serial_bad_port) << "a plain file";
    EXPECT_FALSE(other.is_open());
    // Every failed open is named in the log with its reason.
    EXPECT_TRUE(log.hasLineWith({"/dev/quarn-no-such-device", "No such file"}));
    EXPECT_TRUE(log.hasLineWith({QString::fromStdString(fileName), "not a serial device"}));
    // Reopened here so that the third open meets a device already held by `port`.
    EXPECT_EQ(port.close(), KZ::serial_ok);
    ASSERT_EQ(port.open(1), KZ::serial_ok);
    EXPECT_EQ(other.open(1), KZ::serial_already_open);
    EXPECT_TRUE(log.hasLineWith({QString::fromStdString(sim.devicePath()), "in use elsewhere"}));
}

// What opening slot 1 shows a user who may not open the device: the result and
// the lines logged.
struct RefusedOpen {
    int result = 0;
    QString log;
};

// Opens `port` in a child process that first gives up root (the administrator
// opens any device), so the refusal is seen whoever runs the test. The child
// sends its result and log lines back through a pipe.
RefusedOpen openAsUnprivilegedUser(KZ::serial_port& port) {
    const passwd* nobody = ::getpwnam("nobody");
    // Fixed fallback ids are used when there is no `nobody` account.
    const uid_t uid = nobody ? nobody->pw_uid : 65534;
    const gid_t gid = nobody ? nobody->pw_gid : 65534;
    int channel[2];
    if (::pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        QByteArray reply = "dropping privileges failed";
        // Only root has privileges to drop. Groups come first and the uid last, because after
        // setuid the group calls would be refused.
        if (::geteuid() != 0 || (::setgroups(0, nullptr) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0)) {
            quarn::test::LogCapture log;
            const int result = port.open(1);
            // The reply is the result code, a newline, then the log lines.
            reply = QByteArray::number(result) + '\n' + log.lines().join('\n').toUtf8();
        }
        const bool sent = ::write(channel[1], reply.constData(), static_cast<std::size_t>(reply.size())) == reply.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray reply;
    char buffer[4096];
    ssize_t got = 0;
    // Reads until end of file, retrying reads interrupted by a signal.
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR)) {
        if (got > 0) reply.append(buffer, static_cast<int>(got));
    }
    ::close(channel[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    const int end = reply.indexOf('\n');
    bool isNumber = false;
    RefusedOpen refused;
    // A reply with no newline, such as the privilege message, has `end` of -1. It is then read
    // whole and fails the number check.
    refused.result = reply.left(end).toInt(&isNumber);
    EXPECT_TRUE(isNumber) << reply.toStdString();
    refused.log = QString::fromUtf8(reply.mid(end + 1));
    return refused;
}

TEST_F(SerialPortPty, APermissionRefusalNamesTheGroupTheUserMustJoin) {
    // The port is closed so the child's copy makes a fresh open of slot 1.
    ASSERT_EQ(port.close(), KZ::serial_ok);
    // Nobody but root may open it now, whoever owns the test.
    ASSERT_EQ(chmod(sim.devicePath().c_str(), 0), 0);
    const RefusedOpen refused = openAsUnprivilegedUser(port);
    // The mode is restored before any check so a failure does not leave the device unopenable for
    // teardown.
    chmod(sim.devicePath().c_str(), 0600);
    EXPECT_EQ(refused.result, KZ::serial_access_denied);
    const QStringList parts{QString::fromStdString(sim.devicePath()), "Permission denied",
                            "member of the group that owns the device", "dialout"};
    const QStringList lines = refused.log.split('\n');
    // One single log line has to carry all four parts.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
        return std::all_of(parts.begin(), parts.end(), [&](const QString& part) { return line.contains(part); });
    })) << refused.log.toStdString();
}

}  // namespace
