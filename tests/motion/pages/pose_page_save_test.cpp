// Saving the pose page's capture into the session folder: the side in the
// file name, the title offered again, the overwrite question, a capture whose
// side is not known and a write that fails.

#include "core/records/file_name_check.h"
#include "shell/save_dialog.h"
#include "tests/motion/pages/pose_page_fixture.h"
#include "tests/support/damaged_files.h"
#include "tests/support/log_capture.h"

#include <QDir>
#include <QLineEdit>
#include <QApplication>
#include <QTest>
#include <QTextEdit>

namespace quarn::test {
namespace {

// Helpers for file paths in the session folder, for reading saved captures back and for seeding
// earlier ones.
class PosePageSave : public PosePageTest {
protected:
    QString poseFile(const QString& name) const { return sessionFolder + QLatin1Char('/') + name; }
    // Only files, sorted by name with capitals before lower case; this fixes the order of the
    // lists compared below.
    QStringList sessionFiles() const { return QDir(sessionFolder).entryList(QDir::Files, QDir::Name); }
    std::unique_ptr<Motion> stored(const QString& name) const {
        auto motion = std::make_unique<Motion>();
        motion->set_file_name(toString8(poseFile(name)));
        // EXPECT rather than ASSERT, so a failed read still returns the Motion and the caller's
        // checks run.
        EXPECT_TRUE(motion->read_file().is_okay()) << name.toStdString();
        return motion;
    }
    // An earlier capture saved at `name`; gives its text.
    QString storeEarlierCapture(const QString& name) const {
        Motion earlier;
        earlier.title = QStringLiteral("old");
        earlier.set_file_name(toString8(poseFile(name)));
        EXPECT_TRUE(earlier.write_file().is_okay());
        return fileText(poseFile(name));
    }
    // The page's state after a successful save.
    void expectSaved() const {
        EXPECT_FALSE(page->isDirty());
        EXPECT_FALSE(page->saveButton->isEnabled());
        EXPECT_EQ(page->saveButton->text(), QStringLiteral("Saved"));
    }
};

// Tab and Shift+Tab leave the notes, typing nothing into them.
TEST_F(PosePageSave, TabLeavesTheNotesAsTheyWere) {
    makePage();
    const QString notes = QStringLiteral("Knee tracks in\n\tleft more than right");
    page->notesEdit->setPlainText(notes);
    page->show();
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    for (const auto key : {Qt::Key_Tab, Qt::Key_Backtab}) {
        page->notesEdit->setFocus();
        QTest::keyClick(page->notesEdit, key);
        EXPECT_NE(QApplication::focusWidget(), page->notesEdit) << "the focus stayed in the notes";
    }
    EXPECT_EQ(page->notesEdit->toPlainText(), notes);
}

// Each side's capture saves as the title plus "(Left)" or "(Right)", and the side is stored in the
// file's title too.
TEST_F(PosePageSave, TheFileNameCarriesTheSideAndTheTitleIsOfferedWithoutIt) {
    struct Case {
        bool fromRight;
        QString title;
    };
    for (const Case& c : {Case{false, QStringLiteral("Ride (Left)")}, Case{true, QStringLiteral("Ride (Right)")}}) {
        SCOPED_TRACE(c.title.toStdString());
        makePage();
        // Reset so each case scripts its own ride into the object the controller reads.
        replay = FrameReplay{};
        RideConstruction construction;
        construction.seenFromRight = c.fromRight;
        capture(construction);
        page->notesEdit->setPlainText(QStringLiteral("Saddle up 5 mm"));
        page->wattsEdit->setText(QStringLiteral("210"));
        QString offered;
        typeTitle(QStringLiteral("Ride"), &offered);
        page->saveButton->click();

        EXPECT_TRUE(modals.finished());
        // Nothing has been saved yet, so no title is offered.
        EXPECT_EQ(offered, QString());
        expectSaved();
        const auto saved = stored(c.title + QStringLiteral(".pose"));
        EXPECT_EQ(saved->title, c.title);
        EXPECT_EQ(saved->notes, QStringLiteral("Saddle up 5 mm"));
        EXPECT_EQ(saved->watts, QStringLiteral("210"));
        EXPECT_EQ(saved->frameCount(), page->liveMotion().frameCount());

        // The next save offers the title without its side and, kept, writes
        // the same file again.
        page->notesEdit->append(QStringLiteral("and forward 2 mm"));
        typeTitle(QStringLiteral(""), &offered);
        page->saveButton->click();
        EXPECT_EQ(offered, QStringLiteral("Ride"));
        EXPECT_TRUE(page->isDirty());
        // Cleared for the next case.
        boxes.clear();
    }
}

// Saving over an existing file asks first. No leaves the old text and the unsaved state; Yes
// replaces the file.
TEST_F(PosePageSave, AnExistingFileIsReplacedOnlyAfterYes) {
    makePage();
    capture();
    const QString name = QStringLiteral("Ride (Left).pose");
    const QString earlier = storeEarlierCapture(name);
    answer = QMessageBox::No;
    typeTitle(QStringLiteral("Ride"));
    page->saveButton->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("File Override?"));
    EXPECT_EQ(boxes[0].text,
              QStringLiteral("This Pose file name already exists, would you like to override this file?"));
    EXPECT_EQ(fileText(poseFile(name)), earlier);
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton->isEnabled());

    answer = QMessageBox::Yes;
    typeTitle(QStringLiteral("Ride"));
    page->saveButton->click();
    EXPECT_TRUE(modals.finished());
    expectSaved();
    EXPECT_EQ(stored(name)->frameCount(), page->liveMotion().frameCount());
    // "Ride (Left).pose" sorts before "info.session" because 'R' comes before 'i'. It is the only
    // pose file, so it was replaced in place.
    EXPECT_EQ(sessionFiles(), (QStringList{name, QStringLiteral("info.session")}));
}

// "rIDE" matches "Ride (Left).pose" though its letters differ in case. After Yes the old file is
// gone and the new one carries the new spelling.
TEST_F(PosePageSave, AnExistingFileInAnyLetterCaseIsReplacedOnlyAfterYes) {
    makePage();
    capture();
    const QString old = QStringLiteral("Ride (Left).pose");
    storeEarlierCapture(old);
    answer = QMessageBox::No;
    typeTitle(QStringLiteral("rIDE"));
    page->saveButton->click();
    EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("File Override?")});
    EXPECT_EQ(sessionFiles(), (QStringList{old, QStringLiteral("info.session")}));
    EXPECT_TRUE(page->isDirty());

    answer = QMessageBox::Yes;
    typeTitle(QStringLiteral("rIDE"));
    page->saveButton->click();
    EXPECT_TRUE(modals.finished());
    expectSaved();
    // 'i' comes before 'r', so info.session now sorts first.
    EXPECT_EQ(sessionFiles(), (QStringList{QStringLiteral("info.session"), QStringLiteral("rIDE (Left).pose")}));
}

TEST_F(PosePageSave, ATitleIsSavedOnlyWhenItsWholeFileNameFits) {
    // " (Left).pose" is 12 bytes, and the atomic write's temporary name adds 21.
    struct Case {
        int titleBytes;
        bool saved;
    };
    // 222 + 12 = 234 bytes of file name, and 234 + 21 = 255 with the temporary name. A 223-byte
    // title gives 256 and is refused. So are 243, whose file name alone is 255 bytes, and 255.
    for (const Case& c : {Case{222, true}, Case{223, false}, Case{243, false}, Case{255, false}}) {
        SCOPED_TRACE(c.titleBytes);
        makePage();
        replay = FrameReplay{};
        capture();
        boxes.clear();
        LogCapture log;
        // A Latin-1 'r' is one byte in UTF-8, so the character count is the byte count.
        const QString title(c.titleBytes, QLatin1Char('r'));
        modals.then([title](QDialog* dialog) {
            auto* save = qobject_cast<SaveDialog*>(dialog);
            ASSERT_NE(save, nullptr);
            save->titleEdit()->setText(title);
            save->saveButton()->click();
            // A refused title can leave the dialog open; cancelling it lets the modal script
            // finish.
            if (save->isVisible()) save->cancelButton()->click();
        });
        page->saveButton->click();

        EXPECT_TRUE(modals.finished());
        if (c.saved) {
            EXPECT_TRUE(boxes.empty());
            expectSaved();
            EXPECT_EQ(sessionFiles(), (QStringList{QStringLiteral("info.session"), title + " (Left).pose"}));
            EXPECT_EQ((title + " (Left).pose").size(), 234);
        } else {
            EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("Title Too Long")});
            // The refusal is logged with the title's byte count.
            EXPECT_TRUE(log.hasLineWith({"refused a title of", QString::number(c.titleBytes)}));
            EXPECT_EQ(sessionFiles(), QStringList{QStringLiteral("info.session")});
            EXPECT_TRUE(page->isDirty());
        }
        // The pose file is removed so the next case starts with info.session alone.
        for (const QString& name : sessionFiles())
            if (name != QStringLiteral("info.session")) QFile::remove(poseFile(name));
    }
}

// A failed write after Yes shows a write error and leaves both the earlier file's text and the
// unsaved state unchanged.
TEST_F(PosePageSave, AFailedWriteKeepsTheOldFileAndTheUnsavedMark) {
    makePage();
    capture();
    const QString name = QStringLiteral("Ride (Left).pose");
    const QString earlier = storeEarlierCapture(name);
    answer = QMessageBox::Yes;
    typeTitle(QStringLiteral("Ride"));
    {
        // Writes fail only while this object lives, that is, for this one click.
        FileWritesFail full;
        page->saveButton->click();
    }
    EXPECT_EQ(boxTitles(), (QStringList{QStringLiteral("File Override?"), QStringLiteral("File Write Error")}));
    EXPECT_EQ(fileText(poseFile(name)), earlier);
    EXPECT_EQ(sessionFiles(), (QStringList{name, QStringLiteral("info.session")}));
    EXPECT_TRUE(page->isDirty());
    EXPECT_TRUE(page->saveButton->isEnabled());
}

// For each damaged form of an earlier file, the save stops with a Damaged File box naming it,
// before any overwrite question, and the file's bytes stay as they were.
TEST_F(PosePageSave, ADamagedFileOfTheTitleIsNamedAndKept) {
    makePage();
    capture();
    const QString name = QStringLiteral("Ride (Left).pose");
    const QString earlier = storeEarlierCapture(name);
    for (const DamagedForm& form : damagedForms(earlier.toUtf8())) {
        SCOPED_TRACE(form.name);
        ASSERT_TRUE(putBytes(poseFile(name), form.bytes));
        boxes.clear();
        answer = QMessageBox::Yes;
        typeTitle(QStringLiteral("Ride"));
        page->saveButton->click();
        EXPECT_TRUE(modals.finished());
        // Only one box: Yes was set as the answer but the question never came.
        ASSERT_EQ(boxTitles(), QStringList{QStringLiteral("Damaged File")}) << "no question to override it";
        EXPECT_TRUE(boxes[0].text.startsWith(
            QStringLiteral("Ride (Left).pose is damaged and was kept as it is; it is not changed here.")));
        EXPECT_EQ(bytesAt(poseFile(name)), form.bytes);
        EXPECT_TRUE(page->isDirty());
        EXPECT_TRUE(page->saveButton->isEnabled());
    }
}

// A Motion carrying no side, loaded into the third column and made dirty by typed notes, is
// refused with a box and no file.
TEST_F(PosePageSave, ACaptureWhoseSideIsNotKnownIsNotSaved) {
    makePage();
    auto unknown = std::make_unique<Motion>();
    unknown->title = QStringLiteral("Warm-up");
    // release gives up the unique_ptr's ownership before the raw pointer is passed on.
    page->slotThirdColumnDataSelected(unknown.release(), nullptr);
    page->notesEdit->setPlainText(QStringLiteral("typed"));
    ASSERT_TRUE(page->isDirty());

    typeTitle(QStringLiteral("Ride"));
    page->saveButton->click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Can't determine viewing side"));
    EXPECT_EQ(boxes[0].text, QStringLiteral("There was not enough data to determine which side was being viewed and "
                                            "therefore this data set cannot be saved."));
    // No pose file was written.
    EXPECT_EQ(sessionFiles(), QStringList{QStringLiteral("info.session")});
    EXPECT_TRUE(page->isDirty());
}

}  // namespace
}  // namespace quarn::test
