// Which files of a session folder are snapshots, and what a snapshot read from
// one holds.

#include "video/snapshot.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Each test gets its own scratch folder from the isolated fixture.
class SnapshotFiles : public quarn::test::IsolatedTest {};

TEST_F(SnapshotFiles, ListsPngFilesOfTheFolderInAnyCase) {
    const fs::path folder = scratch();
    fs::create_directories(folder / "sub");
    // Of these, only Knee.png and Picture.PNG should be found. The .tmp name, the file called just
    // png, the text file and the picture in the subfolder are all left out.
    for (const char* name :
         {"Knee.png", "Picture.PNG", "Hip.png.quarn-0123456789.tmp", "notes.txt", "png", "sub/x.png"})
        std::ofstream(folder / name) << "x";
    QStringList names = quarn::snapshotFileNames(QString::fromStdString(folder.string()));
    // Sorted, because the listing's own order is not under test.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Knee.png"), QStringLiteral("Picture.PNG")}));
    // An empty folder path yields no names.
    EXPECT_TRUE(quarn::snapshotFileNames(QString()).isEmpty());
}

TEST_F(SnapshotFiles, AnUnreadablePictureStillHasItsCaption) {
    const fs::path folder = scratch();
    fs::create_directories(folder);
    std::ofstream(folder / "Broken.PNG") << "not a picture";
    // At 4 by 3, pixel (3, 2) is the bottom-right corner checked below.
    QImage red(4, 3, QImage::Format_RGB888);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((folder / "Red.png").string()), "PNG"));

    quarn::Snapshot broken;
    // Reading fails on bytes that do not decode, yet the caption still comes from the file name
    // without its extension, and the file name itself is kept.
    EXPECT_FALSE(broken.read(QString::fromStdString(folder.string()), QStringLiteral("Broken.PNG")));
    EXPECT_TRUE(broken.picture.isNull());
    EXPECT_EQ(broken.caption(), QStringLiteral("Broken"));
    EXPECT_EQ(broken.fileName(), QStringLiteral("Broken.PNG"));

    quarn::Snapshot snapshot;
    EXPECT_TRUE(snapshot.read(QString::fromStdString(folder.string()), QStringLiteral("Red.png")));
    EXPECT_EQ(snapshot.picture.pixelColor(3, 2), QColor(Qt::red));
    EXPECT_EQ(snapshot.caption(), QStringLiteral("Red"));
}

// An edited picture saved under a new caption takes the new name and its old
// file goes, as one save: nothing else is left in the folder.
TEST_F(SnapshotFiles, AnEditedPictureUnderANewCaptionLeavesOnlyTheNewFile) {
    const QString folder = QString::fromStdString(scratch().string());
    fs::create_directories(scratch());
    QImage red(4, 3, QImage::Format_RGB888);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(folder + "/Knee.png", "PNG"));
    quarn::Snapshot snapshot;
    ASSERT_TRUE(snapshot.read(folder, QStringLiteral("Knee.png")));
    // The picture is changed after reading, so the saved file must hold the edit and not the
    // original.
    snapshot.picture.fill(Qt::blue);

    ASSERT_TRUE(snapshot.save(folder, QStringLiteral("Hip")));
    // Hidden files are included, so a leftover temporary file would show up here.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Hip.png")});
    EXPECT_EQ(QImage(folder + "/Hip.png").pixelColor(1, 1), QColor(Qt::blue));
    // After the save, the snapshot refers to its new file name.
    EXPECT_EQ(snapshot.fileName(), QStringLiteral("Hip.png"));
}

}  // namespace
