/*
 * Tests the message log. logLine formats one message by its type, logMessageHandler appends that
 * line to the file set by setLogFilePath, and writeLogLineFromSignalHandler writes raw bytes into
 * the same log. The fixture takes away the handler and restores the previous path in TearDown, so
 * the process's own logging carries on after each test.
 */
#include "core/app/message_log.h"

#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDebug>
#include <QFile>

#include <sys/stat.h>

namespace {

TEST(MessageLogTest, LineFormsByMessageType) {
    const struct {
        QtMsgType type;
        const char* line;
    } cases[] = {
        {QtDebugMsg, "Debug: text"},
        {QtWarningMsg, "Warning: text"},
        {QtCriticalMsg, "Critical: text"},
        {QtFatalMsg, "Fatal: text"},
        {QtInfoMsg, ""},
    };
    // Informational messages give an empty string.
    for (const auto& c : cases) EXPECT_EQ(quarn::logLine(c.type, "text"), QString(c.line)) << c.line;
}

class MessageLogFileTest : public quarn::test::IsolatedTest {
protected:
    void TearDown() override {
        qInstallMessageHandler(nullptr);
        quarn::setLogFilePath(previous);
        IsolatedTest::TearDown();
    }
    // Captured when the fixture is built, before the test changes the path, so that TearDown can
    // restore it.
    QString previous = quarn::logFilePath();
};

TEST_F(MessageLogFileTest, MessagesAppendUtf8LinesToTheCurrentFileOnly) {
    const QString first = QString::fromStdString((scratch() / "first.txt").string());
    const QString second = QString::fromStdString((scratch() / "second.txt").string());
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier run\n");
    }
    qInstallMessageHandler(quarn::logMessageHandler);
    quarn::setLogFilePath(first);
    qDebug() << "Grüße";
    qWarning("careful");
    // Switching the path sends later lines only to the new file. The first file keeps what it held
    // before, so lines are appended, not written over.
    quarn::setLogFilePath(second);
    qCritical("elsewhere");

    QFile f1(first), f2(second);
    ASSERT_TRUE(f1.open(QIODevice::ReadOnly));
    ASSERT_TRUE(f2.open(QIODevice::ReadOnly));
    // The expected bytes are the UTF-8 encoding of the logged text.
    EXPECT_EQ(f1.readAll(), QByteArray("earlier run\nDebug: Gr\xc3\xbc\xc3\x9f"
                                       "e\nWarning: careful\n"));
    EXPECT_EQ(f2.readAll(), QByteArray("Critical: elsewhere\n"));
}

// The log names clients and their folders: a new log and one an earlier run
// left open to others are both the owner's alone once the log is chosen.
TEST_F(MessageLogFileTest, ALogIsOpenToItsOwnerAloneWhetherNewOrLeftByAnEarlierRun) {
    // With a umask of 022 a new file would get 0644, and the earlier file is given 0644 too. Both
    // ending at 0600 shows that the permissions are set explicitly when the log is used. The old
    // umask is restored at the end.
    const mode_t previousMask = ::umask(022);
    const QString fresh = QString::fromStdString((scratch() / "log0.txt").string());
    const QString earlier = QString::fromStdString((scratch() / "log1.txt").string());
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    qInstallMessageHandler(quarn::logMessageHandler);
    for (const QString& path : {fresh, earlier}) {
        SCOPED_TRACE(path.toStdString());
        quarn::setLogFilePath(path);
        qDebug("client folder");
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
    }
    ::umask(previousMask);
}

TEST_F(MessageLogFileTest, UnopenableLogLosesTheLineQuietly) {
    const QString missing = QString::fromStdString((scratch() / "no/such/folder/log0.txt").string());
    qInstallMessageHandler(quarn::logMessageHandler);
    // The missing folders are not created: both the handler and the raw write drop their line, and
    // no file appears.
    quarn::setLogFilePath(missing);
    qDebug("lost");
    quarn::writeLogLineFromSignalHandler("lost too\n");
    EXPECT_FALSE(QFile::exists(missing));
}

TEST_F(MessageLogFileTest, SignalSafeWriteGoesIntoTheOpenLog) {
    const QString path = QString::fromStdString((scratch() / "log0.txt").string());
    qInstallMessageHandler(quarn::logMessageHandler);
    quarn::setLogFilePath(path);
    qDebug("before");
    // The raw bytes land right after the handler's line in the same file, with no prefix added.
    quarn::writeLogLineFromSignalHandler("Debug: raw\n");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Debug: before\nDebug: raw\n"));
}

}  // namespace
