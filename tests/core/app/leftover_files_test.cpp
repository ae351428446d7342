#include "core/app/leftover_files.h"

#include "foundation/atomic_file.h"
#include "foundation/temporary_file.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class LeftoverFilesTest : public quarn::test::IsolatedTest {
protected:
    QString make(const QString& relative) {
        const QString path = root() + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }
    // A temporary file of `relative` as the program names it, left by a write
    // that was cut short.
    QString madeBeside(const QString& relative) {
        QDir().mkpath(QFileInfo(root() + relative).absolutePath());
        KZ::string8 temporary;
        const int fd = KZ::create_temporary_beside(KZ::string8(QFile::encodeName(root() + relative).toStdString()),
                                                   KZ::temporary_kind::content, temporary);
        EXPECT_GE(fd, 0);
        ::close(fd);
        return QFile::decodeName(QByteArray::fromStdString(temporary));
    }
    QString root() const { return QString::fromStdString(scratch().string()) + "/root/"; }
};

TEST_F(LeftoverFilesTest, RemovesUnfinishedWritesAtAnyDepthAndNothingElse) {
    const QString gone[] = {madeBeside("0.operator"), madeBeside("a@b/Alpha_2016/.hidden/info.session"),
                            madeBeside("a@b/Alpha_2016/Fit/Ann report.pdf")};
    // The fitter's own files, hidden and named like a report's copies or like
    // the program's names; and what versions before the program's word wrote.
    const QString kept[] = {make("0.operator"),
                            make("a@b/info.client"),
                            make("a@b/notes.tmp"),
                            make("a@b/Alpha_2016/Fit/Ann report.pdf"),
                            make("a@b/Alpha_2016/Fit/.Ann report.pdf"),
                            make("a@b/Alpha_2016/Fit/.notes.pdf.backup"),
                            make("a@b/Alpha_2016/Fit/.Thesis.PDF.draft1"),
                            make("a@b/Alpha_2016/Fit/.Ann report.pdf.old123"),
                            make("a@b/Alpha_2016/Fit/.Ann report.pdf.Ab12Cd"),
                            make("a@b/info.client.0123456789abcdef.tmp"),
                            make("a@b/info.client.quarn-0123456789ABCDEF.tmp"),
                            make("a@b/Ride1.avi.0123456789abcdef.ren")};
    // A linked folder outside the tree is not walked into, and a link is not a write.
    const QString outside = QString::fromStdString(scratch().string()) + "/outside/";
    QDir().mkpath(outside);
    const QString outsideFile = outside + "x.record.quarn-0123456789.tmp";
    QFile(outsideFile).open(QIODevice::WriteOnly);
    std::filesystem::create_directory_symlink(outside.toStdString(), (root() + "link").toStdString());
    const QString linkedFile = root() + "a@b/y.record.quarn-0123456789.tmp";
    std::filesystem::create_symlink(outsideFile.toStdString(), linkedFile.toStdString());

    EXPECT_EQ(quarn::removeLeftoverTemporaryFiles(root()), 3);
    for (const QString& path : gone) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept) EXPECT_EQ(contentOf(path), "x") << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(outsideFile));
    EXPECT_TRUE(QFileInfo(linkedFile).isSymLink());
}

TEST_F(LeftoverFilesTest, OneWalkRemovesTheLeftoversAndFindsTheRecords) {
    const QString gone = madeBeside("a@b/info.client");
    const QString deepGone = madeBeside("c@d/Alpha_2016/info.bike");
    // A report merger killed while it wrote into the data root.
    const QString mergerLeftover = madeBeside("c@d/Alpha_2016/Fit/Other report.pdf");
    const std::vector<QString> records = {make("a@b/info.client"), make("c@d/INFO.CLIENT")};
    make("c@d/Alpha_2016/info.bike");

    std::vector<QString> found = quarn::removeLeftoversFindingRecords(root(), "info.client");
    std::sort(found.begin(), found.end());
    for (QString& path : found) path = QFileInfo(path).canonicalFilePath();
    std::vector<QString> expected;
    for (const QString& path : records) expected.push_back(QFileInfo(path).canonicalFilePath());
    EXPECT_EQ(found, expected);
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_FALSE(QFileInfo::exists(deepGone));
    EXPECT_FALSE(QFileInfo::exists(mergerLeftover));
    EXPECT_TRUE(quarn::removeLeftoversFindingRecords(root() + "missing", "info.client").empty());
}

// A save of a pair killed part way, its marker written: the next start finishes
// it, whatever of it was done, so the new pair (or the single new video, its old
// partner gone) is whole. A marker cut short was written before any step: the
// old pair stays and the temporaries go.
TEST_F(LeftoverFilesTest, ASaveOfSeveralFilesKilledPartWayIsFinishedAtTheNextStart) {
    const struct {
        const char* what;
        bool second;        // the new pair has a second video
        int renamesDone;    // before the kill
        bool markerWhole;
        QByteArray one, two;  // afterwards; "<missing>" for none
    } cases[] = {
        {"killed after the first rename", true, 1, true, "new one", "new two"},
        {"killed before the renames", true, 0, true, "new one", "new two"},
        {"killed after the last rename", true, 2, true, "new one", "new two"},
        {"one video, killed after its rename", false, 1, true, "new one", "<missing>"},
        {"killed while the marker was written", true, 0, false, "old one", "old two"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(root()).removeRecursively();
        const QString one = make("a@b/Alpha/Fit/Ride1.avi");
        const QString two = make("a@b/Alpha/Fit/Ride2.avi");
        {
            QFile f(one);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("old one");
            QFile g(two);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write("old two");
        }
        std::vector<KZ::commit_step> steps(2);
        steps[0].target = KZ::string8(one.toStdString());
        steps[1].target = KZ::string8(two.toStdString());
        ASSERT_TRUE(KZ::stage_bytes(steps[0].target, "new one", steps[0].temporary));
        if (c.second) {
            ASSERT_TRUE(KZ::stage_bytes(steps[1].target, "new two", steps[1].temporary));
        }
        KZ::string8 marker;
        ASSERT_TRUE(KZ::write_commit_marker(steps, marker));
        if (!c.markerWhole) std::filesystem::resize_file(marker.c_str(), std::filesystem::file_size(marker.c_str()) - 2);
        for (int i = 0; i < c.renamesDone; ++i) {
            if (steps[i].temporary.empty())
                ASSERT_EQ(std::remove(steps[i].target.c_str()), 0);
            else
                ASSERT_EQ(std::rename(steps[i].temporary.c_str(), steps[i].target.c_str()), 0);
        }

        quarn::removeLeftoverTemporaryFiles(root());
        EXPECT_EQ(contentOf(one), c.one);
        EXPECT_EQ(contentOf(two), c.two);
        const QStringList left = QDir(QFileInfo(one).absolutePath()).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(left.size(), c.two == "<missing>" ? 1 : 2) << left.join(' ').toStdString();
    }
}

// A marker cut short at the end of any of its fields, as a write killed there
// leaves it, was written before any step: the next start changes neither file
// of the pair and removes the marker and the temporaries.
TEST_F(LeftoverFilesTest, AMarkerCutAtTheEndOfAnyFieldChangesNoFile) {
    const QString one = root() + "a@b/Fit/Ride1.avi";
    const QString two = root() + "a@b/Fit/Ride2.avi";
    std::vector<KZ::commit_step> steps(2);
    steps[0].target = KZ::string8(one.toStdString());
    steps[1].target = KZ::string8(two.toStdString());
    for (int cut = 0;; ++cut) {
        QDir(root()).removeRecursively();
        for (const auto& [path, content] : {std::pair{one, "old one"}, std::pair{two, "old two"}}) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ASSERT_TRUE(KZ::stage_bytes(steps[0].target, "new one", steps[0].temporary));
        ASSERT_TRUE(KZ::stage_bytes(steps[1].target, "new two", steps[1].temporary));
        KZ::string8 marker;
        ASSERT_TRUE(KZ::write_commit_marker(steps, marker));
        const QByteArray whole = contentOf(QFile::decodeName(QByteArray::fromStdString(marker)));
        // The ends of the fields but the last, which ends the marker whole.
        std::vector<int> ends;
        for (int at = 0; at + 1 < whole.size(); ++at)
            if (whole[at] == '\0') ends.push_back(at + 1);
        ASSERT_GE(ends.size(), 5u);
        if (cut == static_cast<int>(ends.size())) break;
        SCOPED_TRACE("cut after " + std::to_string(ends[static_cast<std::size_t>(cut)]) + " of " +
                     std::to_string(whole.size()) + " bytes");
        std::filesystem::resize_file(marker.c_str(), static_cast<std::uintmax_t>(ends[static_cast<std::size_t>(cut)]));

        quarn::removeLeftoverTemporaryFiles(root());
        EXPECT_EQ(contentOf(one), "old one");
        EXPECT_EQ(contentOf(two), "old two");
        EXPECT_EQ(QDir(root() + "a@b/Fit").entryList(QDir::Files | QDir::Hidden),
                  (QStringList{"Ride1.avi", "Ride2.avi"}));
    }
}

// A save of an earlier version, killed after its first step, under the marker
// that version named without the program's word, is finished all the same.
TEST_F(LeftoverFilesTest, AnEarlierVersionsMarkerIsStillFinished) {
    make("a@b/Fit/Ride1.avi");
    make("a@b/Fit/Ride2.avi");
    const QString fit = root() + "a@b/Fit/";
    QFile temporary(fit + "Ride1.avi.0123456789abcdef.tmp");
    ASSERT_TRUE(temporary.open(QIODevice::WriteOnly));
    temporary.write("new one");
    temporary.close();
    QFile marker(fit + "Ride1.avi.fedcba9876543210.ren");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    static const char steps[] = "renames 1\0Ride1.avi.0123456789abcdef.tmp\0Ride1.avi\0\0Ride2.avi\0end\0";
    marker.write(steps, sizeof steps - 1);
    marker.close();

    quarn::removeLeftoverTemporaryFiles(root());
    EXPECT_EQ(contentOf(fit + "Ride1.avi"), "new one");
    EXPECT_EQ(QDir(fit).entryList(QDir::Files | QDir::Hidden), QStringList{"Ride1.avi"});
}

// A save whose second rename fails while the program runs (its target a folder
// holding a file) ends there, the first file new and the second as it was, and
// leaves nothing for a start to carry on: the second file, saved anew once
// the way is clear, keeps its newer content at the next start.
TEST_F(LeftoverFilesTest, ASaveThatFailsHalfWayLeavesNothingForTheNextStart) {
    const QString one = make("a@b/Fit/Ride1.avi");
    const QString two = root() + "a@b/Fit/Ride2.avi";
    make("a@b/Fit/Ride2.avi/in the way");
    std::vector<KZ::commit_step> steps(2);
    steps[0].target = KZ::string8(one.toStdString());
    steps[1].target = KZ::string8(two.toStdString());
    ASSERT_TRUE(KZ::stage_bytes(steps[0].target, "new one", steps[0].temporary));
    ASSERT_TRUE(KZ::stage_bytes(steps[1].target, "new two", steps[1].temporary));

    const KZ::file_result saved = KZ::commit_steps(steps);

    EXPECT_EQ(saved.text(), ("Could not rename \"" + two + "\": Is a directory. \"" + one +
                             "\" holds the new content, \"" + two + "\" is as it was.")
                                .toStdString());
    const QStringList left = QDir(root() + "a@b/Fit").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left, (QStringList{"Ride1.avi", "Ride2.avi"}));
    EXPECT_EQ(contentOf(one), "new one");

    ASSERT_TRUE(QDir(two).removeRecursively());
    ASSERT_TRUE(KZ::write_bytes_to_file(steps[1].target, "newer two"));
    quarn::removeLeftoverTemporaryFiles(root());
    EXPECT_EQ(contentOf(one), "new one");
    EXPECT_EQ(contentOf(two), "newer two");
    EXPECT_EQ(QDir(root() + "a@b/Fit").entryList(QDir::Files | QDir::Hidden), left);
}

TEST_F(LeftoverFilesTest, AMissingFolderHoldsNothing) {
    EXPECT_EQ(quarn::removeLeftoverTemporaryFiles(root() + "missing"), 0);
    EXPECT_EQ(quarn::removeLeftoverTemporaryFiles(QString()), 0);
}

}  // namespace
