/*
 * Tests SingleInstanceLock on a lock file named by instanceLockPath in the scratch folder. A
 * second holder is refused while the first holds the lock and succeeds once the first is
 * destroyed. A lock whose holder process died without releasing it can be taken again. A path in a
 * missing folder, or an empty path, is refused.
 */
#include "platform/single_instance.h"

#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QString>

#include <sys/wait.h>
#include <unistd.h>

namespace {

class SingleInstanceTest : public quarn::test::IsolatedTest {
protected:
    QString lockPath() const {
        return quarn::platform::instanceLockPath(QString::fromStdString(scratch().string()) + "/");
    }
};

TEST_F(SingleInstanceTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    quarn::platform::SingleInstanceLock second;
    {
        quarn::platform::SingleInstanceLock first;
        ASSERT_TRUE(first.acquire(lockPath()));
        EXPECT_FALSE(second.acquire(lockPath()));
        EXPECT_FALSE(second.isHeld());
    }
    EXPECT_TRUE(second.acquire(lockPath()));
}

TEST_F(SingleInstanceTest, LockOfADeadProcessIsFree) {
    const QString path = lockPath();
    // The child takes the lock and leaves through _exit without running any destructor; exit
    // status 0 means it acquired the lock, 3 means it did not.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* held = new quarn::platform::SingleInstanceLock;  // never released: the process just dies
        _exit(held->acquire(path) ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    quarn::platform::SingleInstanceLock lock;
    EXPECT_TRUE(lock.acquire(path));
}

TEST_F(SingleInstanceTest, UnusableFolderRefusesTheLock) {
    quarn::platform::SingleInstanceLock lock;
    EXPECT_FALSE(lock.acquire(QString::fromStdString((scratch() / "missing/QUARNAPP.lock").string())));
    EXPECT_FALSE(lock.acquire(QString()));
}

}  // namespace
