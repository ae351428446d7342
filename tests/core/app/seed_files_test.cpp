/*
 * Tests copySeedFiles, which copies a seed folder's files into a target folder, and
 * removeLeftoverTemporaryFiles, which clears unfinished copies. Each test builds a seed tree and a
 * target under the scratch folder with write, runs the functions, and inspects the result with
 * read and filesBelow. The cases show that existing target files are kept, new folders get mode
 * 0700, hidden entries are skipped while their folders are made, a missing seed copies nothing,
 * and a target that cannot be made is counted as a failure.
 */
#include "core/app/seed_files.h"

#include "core/app/leftover_files.h"

#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace {

class SeedFilesTest : public quarn::test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        seed = QString::fromStdString((scratch() / "seed").string());
        // target keeps its trailing slash because the names below are appended straight onto it.
        target = QString::fromStdString((scratch() / "appdata").string()) + "/";
    }
    // Makes any missing parent folders first. A failed ASSERT returns only from this helper, not
    // from the test.
    static void write(const QString& path, const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static QByteArray read(const QString& path) {
        QFile f(path);
        // A missing file reads as "<missing>", so a failed comparison shows that the file was
        // absent rather than empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Counts files, hidden ones included, in the folder and every subfolder, so a leftover
    // temporary raises the count.
    static int filesBelow(const QString& folder) {
        int count = 0;
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++count;
        return count;
    }
    QString seed;
    QString target;
};

TEST_F(SeedFilesTest, CopiesMissingFilesWithTheirFoldersAndKeepsExistingOnes) {
    write(seed + "/1.operator", "seed operator");
    write(seed + "/default.assessment", "seed assessment");
    write(seed + "/Resources/ReportTemplates/English/page.html", "template");
    write(target + "default.assessment", "the fitter's own");

    const quarn::SeedResult result = quarn::copySeedFiles(seed, target);
    // Two of the three seeds are copied because default.assessment already exists in the target.
    EXPECT_EQ(result.copied, 2);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(read(target + "1.operator"), "seed operator");
    EXPECT_EQ(read(target + "default.assessment"), "the fitter's own");
    EXPECT_EQ(read(target + "Resources/ReportTemplates/English/page.html"), "template");

    // The folders made for the seeds are the owner's alone.
    for (const char* folder : {"Resources", "Resources/ReportTemplates", "Resources/ReportTemplates/English"}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(target + folder).constData(), &info), 0) << folder;
        // The mask 07777 keeps the permission, setuid, setgid and sticky bits, so any extra bit
        // fails the check.
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
    }

    // A second start finds everything in place.
    EXPECT_EQ(quarn::copySeedFiles(seed, target).copied, 0);
    EXPECT_EQ(filesBelow(target), 3);  // no temporary file left behind
}

TEST_F(SeedFilesTest, AStartCutShortWhileSeedingLeavesOnlyTemporariesAndTheNextCopiesTheFilesWhole) {
    write(seed + "/1.operator", "seed operator");
    write(seed + "/Resources/page.html", "template");
    // What a start killed before the copies took their places leaves behind.
    write(target + "1.operator.quarn-0123456789.tmp", "seed op");
    write(target + "Resources/page.html.quarn-fedcba9876.tmp", "");

    // The next start clears unfinished writes before it seeds.
    EXPECT_EQ(quarn::removeLeftoverTemporaryFiles(target), 2);
    // A count of 2 shows that neither temporary was taken as the finished file.
    EXPECT_EQ(quarn::copySeedFiles(seed, target).copied, 2);
    EXPECT_EQ(read(target + "1.operator"), "seed operator");
    EXPECT_EQ(read(target + "Resources/page.html"), "template");
    EXPECT_EQ(filesBelow(target), 2);
}

TEST_F(SeedFilesTest, HiddenFilesAndFoldersStayBehindButTheFoldersTheyKeepAreMade) {
    write(seed + "/Resources/ReportResources/.keep", "");
    write(seed + "/.git/config", "placeholder");
    write(seed + "/1.operator", "seed operator");
    // .keep and .git/config are skipped, so only 1.operator counts.
    EXPECT_EQ(quarn::copySeedFiles(seed, target).copied, 1);
    EXPECT_EQ(read(target + "1.operator"), "seed operator");
    EXPECT_FALSE(QFileInfo::exists(target + "Resources/ReportResources/.keep"));
    EXPECT_TRUE(QFileInfo(target + "Resources/ReportResources").isDir());
    EXPECT_FALSE(QFileInfo::exists(target + ".git"));
}

TEST_F(SeedFilesTest, MissingSeedFolderCopiesNothing) {
    const quarn::SeedResult result = quarn::copySeedFiles(seed + "/absent", target);
    EXPECT_EQ(result.copied, 0);
    EXPECT_EQ(result.failed, 0);
    // Not even the target folder is made when there is nothing to seed.
    EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(SeedFilesTest, UnwritableTargetCountsFailures) {
    write(seed + "/1.operator", "seed operator");
    // A plain file named blocked stops blocked/sub from being made as a folder.
    write(scratch().string().c_str() + QString("/blocked"), "a file where a folder should be");
    const quarn::SeedResult result =
        quarn::copySeedFiles(seed, QString::fromStdString((scratch() / "blocked/sub").string()) + "/");
    EXPECT_EQ(result.copied, 0);
    // The one seed file is counted as failed and the call still returns its counts.
    EXPECT_EQ(result.failed, 1);
}

}  // namespace
