/*
 * Checks the logging that installReadErrorLog sets up for client-file reads that meet errors. Each
 * test writes bytes into the scratch folder, reads them through a UserClient and inspects the
 * lines LogCapture collected. A read that succeeds despite errors logs the file and its first
 * error; a read that fails logs where the input ended. TearDown resets KZ's read error hook to
 * empty, so later tests do not log through it.
 */
#include "core/app/read_error_log.h"

#include "core/records/user_client.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QStringList>

namespace {

class ReadErrorLogTest : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        quarn::installReadErrorLog();
    }
    void TearDown() override {
        KZ::set_read_error_hook({});
        IsolatedTest::TearDown();
    }
    // Reads `bytes` as a client file; true when the read succeeded.
    bool readClient(const QString& name, const QByteArray& bytes) {
        const QString path = QString::fromStdString(scratch().string()) + "/" + name;
        QFile file(path);
        // The open is only EXPECTed, so a failed write still goes on to the read and shows up as a
        // failed read.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        quarn::UserClient client;
        client.set_file_name(path.toStdString());
        return client.read_file().is_okay();
    }

    quarn::test::LogCapture log;
};

TEST_F(ReadErrorLogTest, AReadThatSucceedsDespiteErrorsLeavesOneLineNamingTheFileAndTheFirstError) {
    ASSERT_TRUE(readClient("clean.client", "<cyclist>\n\t<firstname>Ann</firstname>\n</cyclist>\n"));
    // A clean file must log nothing at all.
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();

    ASSERT_TRUE(readClient("damaged.client", "<cyclist>\n\t<firstname>A&B</firstname>\n</cyclist>\n"));
    const QStringList logged = log.lines();
    ASSERT_EQ(logged.size(), 1);
    const QString& line = logged.first();
    EXPECT_TRUE(line.contains("/damaged.client with 1 error(s)")) << line.toStdString();
    EXPECT_TRUE(line.contains("Error_BadValue at line 2")) << line.toStdString();
}

TEST_F(ReadErrorLogTest, ACutFileIsLoggedAsAFailedReadWithTheFileAndWhereItEnds) {
    ASSERT_FALSE(readClient("cut.client", "<cyclist>\r\n\t<firstname>Ann</firstname>\r\n\t<lastname>Lo"));
    const QStringList logged = log.lines();
    ASSERT_EQ(logged.size(), 1);
    const QString& line = logged.first();
    EXPECT_TRUE(line.endsWith("/cut.client\": input ends inside \"lastname\" at line 3")) << line.toStdString();
    EXPECT_TRUE(line.contains("; Could not read \"")) << line.toStdString();
}

}  // namespace
