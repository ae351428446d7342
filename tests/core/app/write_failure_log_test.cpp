/*
 * Tests the logging that installWriteFailureLog sets up for UserClient saves. A save that works
 * logs nothing. A save into a folder that does not exist logs one line naming the path, the status
 * in hex and the system's reason. TearDown resets KZ's write failure hook to empty.
 */
#include "core/app/write_failure_log.h"

#include "core/records/user_client.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

namespace {

class WriteFailureLogTest : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        quarn::installWriteFailureLog();
    }
    void TearDown() override {
        KZ::set_write_failure_hook({});
        IsolatedTest::TearDown();
    }
    quarn::test::LogCapture log;
};

TEST_F(WriteFailureLogTest, AFailedSaveNamesThePathTheStatusAndTheReasonAndASaveThatWorksNothing) {
    quarn::UserClient client;
    const std::string saved = scratch().string() + "/info.client";
    client.set_file_name(saved);
    ASSERT_TRUE(client.write_file().is_okay());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();

    const std::string lost = scratch().string() + "/no such folder/info.client";
    client.set_file_name(lost);
    const KZ::status result = client.write_file();
    ASSERT_TRUE(result.is_failure());
    ASSERT_EQ(log.lines().size(), 1);
    // The status is printed in lowercase hex after 0x; for example, a value of 255 would read
    // 0xff.
    EXPECT_EQ(log.lines().first(), "Failed to save " + QString::fromStdString(lost) + " with status 0x" +
                                       QString::number(result.value(), 16) + ": No such file or directory");
}

}  // namespace
