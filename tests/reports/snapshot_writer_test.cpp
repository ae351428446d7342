/*
 * Tests the snapshot page writer, which does its work while it is constructed from the fixture's
 * records, a top and a bottom Snapshot, a template path and two picture paths. After construction
 * the tests read the writer's answers through textOfParam and any problem through failure(), and
 * then look at the picture files it left. A chosen picture is scaled to a width of 640 and keeps
 * its shape. A caption comes back with its markup escaped. An empty Snapshot gives a fixed caption
 * text and no picture file, but its path is still answered.
 */
#include "reports/reporter_snapshot.h"
#include "tests/reports/writers_fixture.h"
#include "video/snapshot.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QImage>

namespace quarn {
namespace {

// These tests never call createReport. They check only what the constructor produces, so this
// template path is only passed along.
const KZ::path_parts noTemplate(KZ::string8("unused.html"));

class SnapshotWriterTest : public test::WritersTest {
protected:
    // A snapshot read back from the session folder, as the dialog reads it.
    Snapshot stored(const QString& caption, QSize size) {
        // Saves a solid picture of the given size as "<caption>.png" in the scratch folder and
        // reads it back through Snapshot::read. The test below then gets "Knee" back for code 530
        // from a file named "Knee.png".
        const QString folder = QString::fromStdString(scratch().string());
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        EXPECT_TRUE(picture.save(folder + QLatin1Char('/') + caption + QStringLiteral(".png"), "PNG"));
        Snapshot snapshot;
        EXPECT_TRUE(snapshot.read(folder, caption + QStringLiteral(".png")));
        return snapshot;
    }
    QString topPath() const { return appData + QStringLiteral("/snapshot1.png"); }
    QString bottomPath() const { return appData + QStringLiteral("/snapshot2.png"); }
};

TEST_F(SnapshotWriterTest, TheTopPictureIsScaledToThePageAndAnUnchosenBottomHasNoFile) {
    // Pictures an earlier page left behind.
    for (const QString& path : {topPath(), bottomPath()}) {
        // Both paths are filled with small red pictures first. This lets the test show that the
        // top file is overwritten at the new size and that the bottom file is removed, not just
        // left alone.
        QImage old(10, 10, QImage::Format_RGB32);
        old.fill(Qt::red);
        ASSERT_TRUE(old.save(path, "PNG"));
    }
    const Snapshot top = stored(QStringLiteral("Knee"), QSize(1280, 720));
    const Snapshot bottom;
    reporter_snapshot writer(records(), &top, &bottom, noTemplate, topPath(), bottomPath());

    EXPECT_TRUE(writer.failure().isEmpty()) << writer.failure().toStdString();
    // A 1280x720 picture scaled to width 640 keeps its 16:9 shape: 720 × 640 / 1280 = 360.
    EXPECT_EQ(QImage(topPath()).size(), QSize(640, 360));
    EXPECT_EQ(writer.textOfParam(520), topPath());
    EXPECT_EQ(writer.textOfParam(521), bottomPath());
    // Code 521 still answers the bottom path, yet no file may exist there, not even the old red
    // one.
    EXPECT_FALSE(QFile::exists(bottomPath()));
    EXPECT_EQ(writer.textOfParam(530), QStringLiteral("Knee"));
    EXPECT_EQ(writer.textOfParam(531), QStringLiteral("No photo selected"));
    EXPECT_EQ(writer.textOfParam(100), QStringLiteral("Ann"));  // the cover ranges
}

TEST_F(SnapshotWriterTest, CaptionsWithMarkupStayText) {
    const Snapshot top = stored(QStringLiteral("<b> & \"y\""), QSize(64, 48));
    const Snapshot bottom = stored(QStringLiteral("a>b"), QSize(48, 96));
    reporter_snapshot writer(records(), &top, &bottom, noTemplate, topPath(), bottomPath());
    EXPECT_EQ(writer.textOfParam(530), QStringLiteral("&lt;b&gt; &amp; &quot;y&quot;"));
    EXPECT_EQ(writer.textOfParam(531), QStringLiteral("a&gt;b"));
    // The tall 48x96 picture is scaled up, not only down: the width becomes 640 and the height
    // becomes 96 × 640 / 48 = 1280.
    EXPECT_EQ(QImage(bottomPath()).size(), QSize(640, 1280));
}

TEST_F(SnapshotWriterTest, APictureThatCannotBeReplacedIsAFailureNamingIt) {
    // A folder with something inside it, sitting at the top picture's path, keeps the picture from
    // being written there. The failure text must then contain that path.
    ASSERT_TRUE(QDir().mkpath(topPath() + QStringLiteral("/in the way")));
    const Snapshot top = stored(QStringLiteral("Knee"), QSize(64, 48));
    const Snapshot bottom;
    reporter_snapshot writer(records(), &top, &bottom, noTemplate, topPath(), bottomPath());
    EXPECT_TRUE(writer.failure().contains(topPath())) << writer.failure().toStdString();
}

}  // namespace
}  // namespace quarn
