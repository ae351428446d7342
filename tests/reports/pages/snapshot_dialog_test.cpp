/*
 * Tests the dialog that picks one snapshot for the top and one for the bottom of a snapshot report
 * page, reading the PNG files in the active session's folder. Both columns list every readable
 * picture by its caption, the file name without its extension, and the damaged file is only
 * logged. The save helper ticks entries by caption, saves and takes the SnapshotPair, and checks
 * that the dialog is accepted and hidden exactly when a pair is made.
 */
#include "reports/pages/create_snapshot_report_dialog.h"
#include "reports/snapshot_pair.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/support/log_capture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QImage>
#include <QLabel>

#include <algorithm>
#include <memory>
#include <vector>

namespace quarn {
namespace {

// A session with the snapshots "Hip", "Knee" and "Shot" (its extension in
// capitals) and a damaged picture file.
class SnapshotDialogTest : public test::DialogsTest {
protected:
    // The pictures are saved before any dialog is built; broken.png has a picture extension but no
    // picture in it.
    void SetUp() override {
        DialogsTest::SetUp();
        folder = path(QStringLiteral("ann@example.com/Alpha/Morning"));
        store(session, folder, "info.session");
        picture("Hip.png", Qt::green);
        picture("Knee.png", Qt::blue);
        // An upper-case extension, to show that it is listed like the others.
        picture("Shot.PNG", Qt::red);
        QFile damaged(folder + QStringLiteral("/broken.png"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a picture");
        damaged.close();
        GlobalData::instance()->activeSession = &session;
    }

    void picture(const char* name, Qt::GlobalColor colour) {
        // A small image of one colour, so a pair's picture can be identified by its pixel colour.
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(folder + QLatin1Char('/') + QLatin1String(name), "PNG"));
    }

    static QStringList labels(const CreateSnapshotReportDialog& dialog, int column) {
        QStringList texts;
        for (QCheckBox* box : dialog.entries(column)) texts << box->accessibleName();
        return texts;
    }
    // The box of `caption` in a column.
    static QCheckBox* entry(const CreateSnapshotReportDialog& dialog, int column, const QString& caption) {
        for (QCheckBox* box : dialog.entries(column)) {
            if (box->accessibleName() == caption) return box;
        }
        ADD_FAILURE() << "no entry " << caption.toStdString();
        return nullptr;
    }

    // Saves with the given ticks; the pair made, if any.
    std::unique_ptr<SnapshotPair> save(const QString& top, const QString& bottom) {
        CreateSnapshotReportDialog dialog;
        dialog.show();
        // An empty caption leaves that column unticked.
        if (!top.isEmpty()) entry(dialog, 0, top)->click();
        if (!bottom.isEmpty()) entry(dialog, 1, bottom)->click();
        dialog.saveButton()->click();
        std::unique_ptr<SnapshotPair> made = dialog.takePair();
        // A made pair means the dialog hid itself and was accepted; no pair means it stayed open
        // and was not accepted.
        EXPECT_EQ(dialog.isVisible(), made == nullptr);
        EXPECT_EQ(dialog.result() == QDialog::Accepted, made != nullptr);
        return made;
    }

    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    QString folder;
};

TEST_F(SnapshotDialogTest, ListsEverySnapshotInBothColumnsByCaption) {
    test::LogCapture log;
    CreateSnapshotReportDialog dialog;
    QStringList top = labels(dialog, 0);
    // Column 0 is sorted before the comparison, since its order is not checked here; column 1 must
    // match it entry for entry.
    top.sort();
    EXPECT_EQ(top, (QStringList{QStringLiteral("Hip"), QStringLiteral("Knee"), QStringLiteral("Shot")}));
    EXPECT_EQ(labels(dialog, 1), labels(dialog, 0));
    EXPECT_TRUE(log.hasLineWith({QStringLiteral(" Error reading in Snapshot from file: "), folder + "/broken.png"}));
}

TEST_F(SnapshotDialogTest, ACaptionWithAnAmpersandReadsAsTyped) {
    // A caption containing an ampersand, which a QLabel would otherwise take as a mnemonic mark.
    picture("Saddle & Bar.png", Qt::yellow);
    CreateSnapshotReportDialog dialog;
    QCheckBox* box = entry(dialog, 0, QStringLiteral("Saddle & Bar"));
    ASSERT_NE(box, nullptr);
    const QList<QLabel*> tied = dialog.findChildren<QLabel*>();
    // The caption's label is the one whose buddy is the check box.
    const auto label = std::find_if(tied.begin(), tied.end(), [&](QLabel* l) { return l->buddy() == box; });
    ASSERT_NE(label, tied.end());
    // What a screen reader and the eye get: the "&" itself, not a shortcut mark.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(*label);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->text(QAccessible::Name), QStringLiteral("Saddle & Bar"));
}

TEST_F(SnapshotDialogTest, ThePageIsNamedAfterTheChosenCaptions) {
    // Knee on top and Hip below: the title joins the captions top first with " & ", and the pixel
    // colours show which picture went where.
    const auto both = save(QStringLiteral("Knee"), QStringLiteral("Hip"));
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->title, QStringLiteral("Knee & Hip"));
    EXPECT_EQ(both->top.picture.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(both->bottom.picture.pixelColor(0, 0), QColor(Qt::green));

    // Only the bottom is ticked: the title is the bottom caption alone, and top is an empty
    // snapshot with no picture or caption.
    const auto bottomOnly = save(QString(), QStringLiteral("Hip"));
    ASSERT_NE(bottomOnly, nullptr);
    EXPECT_EQ(bottomOnly->title, QStringLiteral("Hip"));
    EXPECT_TRUE(bottomOnly->top.picture.isNull());
    EXPECT_TRUE(bottomOnly->top.caption().isEmpty());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SnapshotDialogTest, SaveWithNothingTickedRefuses) {
    EXPECT_EQ(save(QString(), QString()), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("No snapshots selected"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("You must select at least one snapshot"));
}

TEST_F(SnapshotDialogTest, ASecondTickInAColumnIsRefusedAndUndone) {
    CreateSnapshotReportDialog dialog;
    dialog.show();
    entry(dialog, 1, QStringLiteral("Knee"))->click();
    // Knee and then Hip in the bottom column; the second tick is refused and cleared.
    entry(dialog, 1, QStringLiteral("Hip"))->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Too many snapshots selected"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("You can only select one snapshot per section"));
    EXPECT_TRUE(entry(dialog, 1, QStringLiteral("Knee"))->isChecked());
    EXPECT_FALSE(entry(dialog, 1, QStringLiteral("Hip"))->isChecked());
}

}  // namespace
}  // namespace quarn
