#include "core/app/leftover_files.h"

#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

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
    QString root() const { return QString::fromStdString(scratch().string()) + "/root/"; }
};

TEST_F(LeftoverFilesTest, RemovesUnfinishedWritesAtAnyDepthAndNothingElse) {
    const QString gone[] = {make("0.operator.0123456789abcdef.tmp"),
                            make("a@b/Alpha_2016/.hidden/info.session.fedcba9876543210.tmp"),
                            make("a@b/Alpha_2016/Fit/.Ann report.pdf.Ab12Cd")};
    const QString kept[] = {make("0.operator"),
                            make("a@b/info.client"),
                            make("a@b/notes.tmp"),
                            make("a@b/info.client.0123456789ABCDEF.tmp"),
                            make("a@b/Alpha_2016/Fit/Ann report.pdf"),
                            make("a@b/Alpha_2016/Fit/.Ann report.pdf")};
    // A linked folder outside the tree is not walked into, and a link is not a write.
    const QString outside = QString::fromStdString(scratch().string()) + "/outside/";
    QDir().mkpath(outside);
    QFile(outside + "x.record.0123456789abcdef.tmp").open(QIODevice::WriteOnly);
    std::filesystem::create_directory_symlink(outside.toStdString(), (root() + "link").toStdString());
    const QString linkedFile = root() + "a@b/y.record.0123456789abcdef.tmp";
    std::filesystem::create_symlink((outside + "x.record.0123456789abcdef.tmp").toStdString(),
                                    linkedFile.toStdString());

    EXPECT_EQ(quarn::removeLeftoverTemporaryFiles(root()), 3);
    for (const QString& path : gone) EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : kept) EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo::exists(outside + "x.record.0123456789abcdef.tmp"));
    EXPECT_TRUE(QFileInfo(linkedFile).isSymLink());
}

TEST_F(LeftoverFilesTest, OneWalkRemovesTheLeftoversAndFindsTheRecords) {
    const QString gone = make("a@b/info.client.0123456789abcdef.tmp");
    const QString deepGone = make("c@d/Alpha_2016/info.bike.fedcba9876543210.tmp");
    // A report merger killed while it wrote into the data root.
    const QString mergerLeftover = make("c@d/Alpha_2016/Fit/.Other report.pdf.q9Z0aB");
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

TEST_F(LeftoverFilesTest, AMissingFolderHoldsNothing) {
    EXPECT_EQ(quarn::removeLeftoverTemporaryFiles(root() + "missing"), 0);
    EXPECT_EQ(quarn::removeLeftoverTemporaryFiles(QString()), 0);
}

}  // namespace
