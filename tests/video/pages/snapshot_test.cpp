// Snapshots: the caption dialog, the strip of thumbnails and the page's
// snapshot buttons, judged by the files left in the session folder.

#include "video/snapshot.h"
#include "core/app/display_profile.h"
#include "platform/camera_kit.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/support/contrast.h"
#include "tests/support/program_style_sheet.h"
#include "tests/support/screen_reader_names.h"
#include "tests/support/tab_walk.h"
#include "tests/support/whole_text.h"
#include "video/pages/activity_video_widget.h"
#include "video/pages/snapshot_edit_dialog.h"
#include "video/pages/snapshot_strip.h"
#include "video/pages/snapshot_widget.h"
#include "video/pages/video_image_widget.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <opencv2/core.hpp>

#include <sys/stat.h>

#include <functional>

namespace quarn {
namespace {

using test::ShownBox;

// The refusal given both for an empty caption and for the untouched placeholder text.
const QString pleaseCaption = QStringLiteral("Please caption the photo before saving");

// One-colour RGB888 picture; tests read back a pixel's colour to tell which picture ended up in a
// file.
QImage filled(QSize size, Qt::GlobalColor color) {
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(color);
    return picture;
}

// Plain files only, hidden ones included and sorted by name, so a leftover dot-file beside the
// snapshots makes a comparison fail while subfolders never count.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Gives an empty array when the file cannot be opened, so a file that is absent compares equal to
// an empty one.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs `step` on the caption dialog that the next call brings up.
void onCaptionDialog(std::function<void(SnapshotEditDialog*)> step) {
    // A zero-delay timer fires only once events are processed, which here happens inside the modal
    // loop the following call opens; this must therefore be called before the click that brings up
    // the dialog. A failed ASSERT returns from this lambda only.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<SnapshotEditDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(dialog);
        if (dialog->isVisible()) dialog->reject();  // no test hangs on a dialog left open
    });
}

// Types the caption and presses Save; the dialog's result then tells whether it accepted the
// caption.
void saveAs(SnapshotEditDialog* dialog, const QString& caption) {
    dialog->captionEdit()->setText(caption);
    dialog->saveButton()->click();
}

// Counts the caption dialogs `act` brings up, cancelling each at once.
int captionDialogsOpenedBy(const std::function<void()>& act) {
    int opened = 0;
    QTimer watch;
    // The zero-interval timer fires on each pass of whatever event loop is running, including a
    // modal dialog's own loop, so every caption dialog `act` opens is found, counted and rejected,
    // and `act` can return.
    QObject::connect(&watch, &QTimer::timeout, [&opened] {
        if (auto* dialog = qobject_cast<SnapshotEditDialog*>(QApplication::activeModalWidget())) {
            ++opened;
            dialog->reject();
        }
    });
    watch.start(0);
    act();
    return opened;
}

// The thumbnail whose caption reads `caption` in full.
SnapshotWidget* thumbnailCaptioned(const SnapshotStrip& strip, const QString& caption) {
    // Matches on the tooltip of the direct-child label because that holds the whole caption while
    // its text may be shortened. On no match it records a non-fatal failure and returns null,
    // which callers check with ASSERT_NE.
    for (SnapshotWidget* thumbnail : strip.thumbnails())
        if (thumbnail->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)->toolTip() == caption)
            return thumbnail;
    ADD_FAILURE() << "no thumbnail " << caption.toStdString();
    return nullptr;
}

QStringList captionsShown(const SnapshotStrip& strip) {
    QStringList captions;
    // Collects the label texts as shown, which may be the shortened forms.
    for (SnapshotWidget* thumbnail : strip.thumbnails()) captions << thumbnail->findChild<QLabel*>()->text();
    return captions;
}

class SnapshotTest : public test::DialogsTest {
protected:
    // The session folder is three levels deep and ends in "Morning"; the damaged-snapshot captions
    // below include that last folder name.
    void SetUp() override {
        DialogsTest::SetUp();
        folder = path(QStringLiteral("ann@example.com/Alpha_Road_2020/Morning"));
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QString in(const QString& name) const { return folder + QLatin1Char('/') + name; }

    void storePicture(const QString& name, Qt::GlobalColor color) {
        // An ASSERT in a void helper stops only the helper; the calling test still runs on.
        ASSERT_TRUE(filled(QSize(30, 20), color).save(in(name), "PNG"));
    }

    QString folder;
};

// Every case builds a fresh snapshot and dialog and clears `boxes`; the placeholder counts as no
// caption at all, and each refused case must leave the folder empty.
TEST_F(SnapshotTest, ACaptionMustNameAFileInsideTheSessionFolder) {
    const struct {
        QString caption;
        QString title;  // of the refusal; none for a caption that is saved
        QString text;
    } cases[] = {
        {QString(), QString(), pleaseCaption},
        {QStringLiteral("Type caption here"), QString(), pleaseCaption},
        {QStringLiteral("a/b"), QStringLiteral("Invalid Filename"), test::invalidFileNameText},
        {QStringLiteral(".."), QStringLiteral("Invalid Filename"),
         QStringLiteral("The name can not be \".\" or \"..\".")},
        {QStringLiteral(" Knee"), QStringLiteral("Invalid Filename"),
         QStringLiteral("The name can not begin or end with a blank.")},
        {QStringLiteral("Knee"), QString(), QString()},
    };
    for (const auto& c : cases) {
        boxes.clear();
        Snapshot snapshot(filled(QSize(40, 30), Qt::red));
        SnapshotEditDialog dialog(&snapshot, folder);
        EXPECT_EQ(dialog.captionEdit()->text(), QStringLiteral("Type caption here"));
        saveAs(&dialog, c.caption);
        // A case is a refusal exactly when it expects a message text.
        const bool refused = !c.text.isEmpty();
        if (refused) {
            ASSERT_EQ(boxes.size(), 1u) << c.caption.toStdString();
            EXPECT_EQ(boxes[0].title, c.title);
            EXPECT_EQ(boxes[0].text, c.text);
            EXPECT_TRUE(filesIn(folder).isEmpty()) << c.caption.toStdString();
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Knee.png")});
            EXPECT_EQ(snapshot.caption(), QStringLiteral("Knee"));
        }
    }
}

// A caption names a file that is written through a temporary beside it, so
// the caption is refused before anything is written unless both names fit:
// 230 bytes, ".png" and the temporary's part fill a file name. A snapshot
// renamed under such a caption could never be edited again.
TEST_F(SnapshotTest, ACaptionIsSavedOnlyWhenItsFileNameHasRoomForItsTemporary) {
    // U+00FC takes 2 bytes in UTF-8, so 115 of them make 230 bytes; U+20AC takes 3, so the euro
    // sign followed by 114 of them makes 3 + 228 = 231 bytes, one over the limit.
    const QString twoByte(QChar(0x00FC));
    const struct {
        const char* what;
        QString caption;
        bool saved;
    } cases[] = {
        {"230 bytes", QString(230, QLatin1Char('k')), true},
        {"230 bytes in 115 characters", twoByte.repeated(115), true},
        {"231 bytes", QString(231, QLatin1Char('k')), false},
        {"231 bytes in 116 characters", QString(QChar(0x20AC)) + twoByte.repeated(114), false},
        {"251 bytes", QString(251, QLatin1Char('k')), false},
    };
    for (const auto& c : cases) {
        // Each caption is tried on a new snapshot and on one already saved as Knee.png; the folder
        // is recreated each pass so files from the previous pass do not count.
        for (const bool renamed : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (renamed ? ", a rename" : ", a new snapshot"));
            ASSERT_TRUE(QDir(folder).removeRecursively() && QDir().mkpath(folder));
            boxes.clear();
            Snapshot snapshot(filled(QSize(40, 30), Qt::red));
            if (renamed) {
                ASSERT_TRUE(snapshot.save(folder, QStringLiteral("Knee")));
            }
            // Taken before the dialog opens so a refusal can be shown to have written nothing and
            // left Knee.png byte for byte; for a new snapshot `kept` is empty, since bytesOf gives
            // an empty array when the file is absent.
            const QStringList before = filesIn(folder);
            const QByteArray kept = bytesOf(in(QStringLiteral("Knee.png")));
            SnapshotEditDialog dialog(&snapshot, folder);

            saveAs(&dialog, c.caption);

            if (c.saved) {
                EXPECT_TRUE(boxes.empty());
                EXPECT_EQ(dialog.result(), QDialog::Accepted);
                EXPECT_EQ(filesIn(folder), QStringList{c.caption + QStringLiteral(".png")});
                continue;
            }
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].title, QStringLiteral("Title Too Long"));
            // The count in the message is the caption's UTF-8 byte length, not its characters: 231
            // for the euro case.
            EXPECT_EQ(boxes[0].text, QStringLiteral("This title is too long for a file name. Please shorten it to "
                                                    "at most 230 bytes (it has %1).")
                                         .arg(c.caption.toUtf8().size()));
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(filesIn(folder), before);
            EXPECT_EQ(bytesOf(in(QStringLiteral("Knee.png"))), kept);
        }
    }
}

// The dialog says whether it captions a new snapshot or edits one, and Tab
// reads its bottom row left to right: Cancel, the caption, Save.
TEST_F(SnapshotTest, TheDialogIsNamedForItsJobAndTabReadsItsRowInOrder) {
    // One snapshot is built from a picture and the other read from a file; the dialog's accessible
    // name differs between these two.
    Snapshot fresh(filled(QSize(40, 30), Qt::red));
    Snapshot captioned;
    storePicture(QStringLiteral("Knee.png"), Qt::red);
    ASSERT_TRUE(captioned.read(folder, QStringLiteral("Knee.png")));
    const struct {
        Snapshot* snapshot;
        const char* name;
    } cases[] = {{&fresh, "Caption Snapshot"}, {&captioned, "Edit Snapshot"}};
    for (const auto& c : cases) {
        SnapshotEditDialog dialog(c.snapshot, folder);
        EXPECT_EQ(test::heard(dialog, QAccessible::Name), QLatin1String(c.name));
        dialog.show();
        // The window must be active before the Tab walk, or focus would not move through its
        // widgets.
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QPushButton* cancel = nullptr;
        for (QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->text() == QStringLiteral("Cancel")) cancel = button;
        ASSERT_NE(cancel, nullptr);
        // The walk starts at Cancel and is expected to visit exactly Cancel, the caption and Save.
        const std::vector<QWidget*> walk = test::tabWalk(dialog, *cancel);
        EXPECT_EQ(walk, (std::vector<QWidget*>{cancel, dialog.captionEdit(), dialog.saveButton()}));
        for (const std::string& fault : test::readingOrderFaults(dialog, walk)) ADD_FAILURE() << fault;
    }
}

TEST_F(SnapshotTest, ACaptionTakenAlreadyIsReplacedOnlyWhenTheFitterSaysYes) {
    storePicture(QStringLiteral("Knee.png"), Qt::red);
    const QByteArray before = bytesOf(in(QStringLiteral("Knee.png")));
    Snapshot snapshot(filled(QSize(40, 30), Qt::blue));
    SnapshotEditDialog dialog(&snapshot, folder);

    // `answer` is what the fixture replies to the next question box; No must keep the old file
    // byte for byte and leave the dialog open, so it can be tried again.
    answer = QMessageBox::No;
    saveAs(&dialog, QStringLiteral("Knee"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, QStringLiteral("The file: Knee already exists, do you want to overwrite it?"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(bytesOf(in(QStringLiteral("Knee.png"))), before);

    // Yes overwrites: a blue pixel where the stored picture was red shows the new picture was
    // written.
    answer = QMessageBox::Yes;
    saveAs(&dialog, QStringLiteral("Knee"));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QImage(in(QStringLiteral("Knee.png"))).pixelColor(5, 5), QColor(Qt::blue));
}

// A new caption renames the snapshot's file in one step (the same file, never
// a copy beside it), so no moment, and no kill, leaves two files of it.
TEST_F(SnapshotTest, RenamingFromTheStripLeavesOnlyTheNewFile) {
    storePicture(QStringLiteral("Knee.png"), Qt::red);
    // The inode is recorded so that a rename, which keeps it, can be told apart from a copy
    // followed by a delete.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(in(QStringLiteral("Knee.png"))).constData(), &before), 0);
    SnapshotStrip strip;
    strip.loadSnapshots(folder);
    ASSERT_EQ(captionsShown(strip), QStringList{QStringLiteral("Knee")});

    // Registered before the click because the click opens the modal dialog and does not return
    // until it closes.
    onCaptionDialog([&strip](SnapshotEditDialog* dialog) {
        ASSERT_NE(dialog->parentWidget(), nullptr) << "the dialog opens over the page";
        EXPECT_EQ(dialog->parentWidget()->window(), strip.window());
        EXPECT_EQ(dialog->captionEdit()->text(), QStringLiteral("Knee"));
        // The old caption starts out selected, so typing replaces it.
        EXPECT_EQ(dialog->captionEdit()->selectedText(), QStringLiteral("Knee"));
        saveAs(dialog, QStringLiteral("Hip"));
    });
    strip.thumbnails()[0]->imageButton()->click();

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Hip.png")});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(in(QStringLiteral("Hip.png"))).constData(), &info), 0);
    EXPECT_EQ(info.st_ino, before.st_ino) << "the file itself was renamed";
    EXPECT_EQ(QImage(in(QStringLiteral("Hip.png"))).pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(captionsShown(strip), QStringList{QStringLiteral("Hip")});
}

TEST_F(SnapshotTest, ALongCaptionIsShortenedToItsThumbnailAndKeptWholeForTheReader) {
    const QString caption = QStringLiteral("Knie links - Zoom auf die Fussstellung beim Treten");
    storePicture(caption + QStringLiteral(".png"), Qt::red);
    SnapshotStrip strip;
    strip.loadSnapshots(folder);
    // The strip's width limits the caption label's width, forcing the long caption to be
    // shortened; the tooltip and accessible name must still carry it in full.
    strip.resize(1366, 200);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
    ASSERT_EQ(strip.thumbnails().size(), 1u);
    const auto* label = strip.thumbnails()[0]->findChild<QLabel*>();
    EXPECT_NE(label->text(), caption);
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("Knie")));
    // The shortened text must fit inside the label's width.
    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
    EXPECT_EQ(label->toolTip(), caption);
    EXPECT_EQ(label->accessibleName(), caption);
}

// A snapshot whose picture does not read keeps its place in the strip as a
// damaged row, and neither the mouse nor the keyboard opens its dialog, which
// could only write over the file; a good snapshot beside it still opens.
TEST_F(SnapshotTest, ASnapshotWhosePictureDoesNotReadIsShownDamagedAndNeverOpens) {
    storePicture(QStringLiteral("Good.png"), Qt::red);
    const QByteArray png = bytesOf(in(QStringLiteral("Good.png")));
    const struct {
        QString name;
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {QStringLiteral("Cut.png"), png.left(png.size() / 2), QStringLiteral("the picture cannot be read")},
        {QStringLiteral("Notes.png"), QByteArray("not a picture"), QStringLiteral("the file is not a picture")},
        {QStringLiteral("Empty.png"), QByteArray(), QStringLiteral("the file is not a picture")},
    };
    for (const auto& c : cases) {
        QFile file(in(c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each QFile is closed when the loop body ends, so the bytes are on disk before the strip
        // loads the folder.
        ASSERT_EQ(file.write(c.bytes), c.bytes.size());
    }
    const QStringList files = filesIn(folder);
    SnapshotStrip strip;
    strip.loadSnapshots(folder);
    strip.resize(200, 720);
    strip.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // A damaged snapshot's caption shows its folder's name before the file's, so the lookup
        // uses "Morning/" plus the file name.
        const QString name = QStringLiteral("Morning/") + c.name;
        SnapshotWidget* thumbnail = thumbnailCaptioned(strip, name);
        ASSERT_NE(thumbnail, nullptr);
        QPushButton* button = thumbnail->imageButton();
        const auto* notice = button->findChild<QLabel*>();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), QStringLiteral("Damaged: ") + c.reason);
        // The notice must be at least as tall as its wrapped text needs at its width.
        EXPECT_GE(notice->height(), notice->heightForWidth(notice->width())) << "the notice is cut off";
        const QString whole =
            QStringLiteral("%1 is damaged and was kept as it is; it is not changed here.\nCould not read \"%2\": %3")
                .arg(c.name, in(c.name), c.reason);
        EXPECT_EQ(button->toolTip(), whole);
        EXPECT_EQ(test::heard(*button, QAccessible::Name), name + QStringLiteral(", damaged"));
        EXPECT_EQ(test::heard(*button, QAccessible::Description), whole);

        // Neither a click nor Space on the focused button may open a dialog, and the file's bytes
        // must stay as they were written.
        EXPECT_EQ(captionDialogsOpenedBy([button] { QTest::mouseClick(button, Qt::LeftButton); }), 0);
        button->setFocus();
        EXPECT_EQ(captionDialogsOpenedBy([button] { QTest::keyClick(button, Qt::Key_Space); }), 0);
        EXPECT_EQ(bytesOf(in(c.name)), c.bytes);
    }
    SnapshotWidget* good = thumbnailCaptioned(strip, QStringLiteral("Good"));
    ASSERT_NE(good, nullptr);
    // The good snapshot opening exactly one dialog shows that the watcher does catch dialogs, so
    // the zeros above mean something.
    EXPECT_EQ(captionDialogsOpenedBy([good] { QTest::mouseClick(good->imageButton(), Qt::LeftButton); }), 1);
    // Nothing was written or removed by any of the attempts.
    EXPECT_EQ(filesIn(folder), files);
    EXPECT_TRUE(boxes.empty());
}

// Drawn as the fitter sees it, under the program's style sheet, a damaged
// snapshot's notice reads at 4.5:1 or more on its button, and the caption under
// it keeps the file's own name: the folder is shortened first, the file's name
// only when even it alone does not fit.
TEST_F(SnapshotTest, ADamagedSnapshotsNoticeReadsOnItsButtonAndItsCaptionKeepsTheFileName) {
    const test::ProgramStyleSheet programLook;
    const QString longFile = QStringLiteral("Knie links - Zoom auf die Fussstellung beim Treten.png");
    const struct {
        QString folder;
        QString file;
        QString begins;  // what the caption shown begins and ends with
        QString ends;
    } cases[] = {
        {QStringLiteral("Afternoon_after_raising_the_saddle_by_five_millimetres"), QStringLiteral("Cut.png"),
         QStringLiteral("A"), QStringLiteral("/Cut.png")},
        {QStringLiteral("Morning"), longFile, QStringLiteral("Knie"), QString()},
        // A folder of one letter gives way all the same.
        {QStringLiteral("M"), longFile, QStringLiteral("Knie"), QString()},
    };
    for (const auto& c : cases) {
        const QString name = c.folder + QLatin1Char('/') + c.file;
        SCOPED_TRACE(name.toStdString());
        // Each case gets its own folder beside Morning, so the folder name in the caption changes
        // from case to case.
        const QString damagedFolder = path(QStringLiteral("ann@example.com/Alpha_Road_2020/") + c.folder);
        ASSERT_TRUE(QDir().mkpath(damagedFolder));
        QFile file(damagedFolder + QLatin1Char('/') + c.file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 13 is the length of "not a picture".
        ASSERT_EQ(file.write("not a picture"), 13);
        file.close();
        SnapshotStrip strip;
        strip.loadSnapshots(damagedFolder);
        strip.resize(200, 720);
        strip.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&strip));
        SnapshotWidget* thumbnail = thumbnailCaptioned(strip, name);
        ASSERT_NE(thumbnail, nullptr);

        QPushButton* button = thumbnail->imageButton();
        const auto* notice = button->findChild<QLabel*>();
        ASSERT_NE(notice, nullptr);
        // The focus frame is cleared so that only the notice and its button's ground are measured.
        button->clearFocus();  // the focus frame is drawn inside the notice's corners: judged without it
        const QImage drawn = button->grab().toImage();
        const QColor ground = test::groundOf(drawn, notice->geometry());
        EXPECT_GE(test::strongestContrast(drawn, notice->geometry(), ground), 4.5)
            << "on " << ground.name().toStdString();

        const auto* caption = thumbnail->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
        // An empty `ends` always matches; in the long-folder case the caption begins with the
        // folder's first letter and ends with "/Cut.png", the file name kept whole.
        EXPECT_TRUE(caption->text().startsWith(c.begins)) << caption->text().toStdString();
        EXPECT_TRUE(caption->text().endsWith(c.ends)) << caption->text().toStdString();
        EXPECT_TRUE(test::showsWholeText(*caption)) << test::wholeTextReport(*caption);
        EXPECT_TRUE(test::horizontallyInsideItsParents(*caption)) << test::wholeTextReport(*caption);
        EXPECT_EQ(caption->accessibleName(), name);
    }
}

TEST_F(SnapshotTest, ASnapshotKeepsTheNameOfItsFile) {
    // An upper-case ".PNG" is still read as a snapshot, while the picture in "sub" is not listed,
    // since only the folder's own files are loaded.
    storePicture(QStringLiteral("Picture.PNG"), Qt::green);
    ASSERT_TRUE(QDir().mkpath(in(QStringLiteral("sub"))));
    storePicture(QStringLiteral("sub/x.png"), Qt::red);
    SnapshotStrip strip;
    strip.loadSnapshots(folder);
    ASSERT_EQ(captionsShown(strip), QStringList{QStringLiteral("Picture")});

    // Saved again, it rewrites its own file; renamed, it leaves one file.
    onCaptionDialog([](SnapshotEditDialog* dialog) { saveAs(dialog, QStringLiteral("Picture")); });
    strip.thumbnails()[0]->imageButton()->click();
    // Saved under the same caption, the file keeps its ".PNG" spelling; renamed, it becomes a
    // lower-case ".png".
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Picture.PNG")});
    onCaptionDialog([](SnapshotEditDialog* dialog) { saveAs(dialog, QStringLiteral("Hip")); });
    strip.thumbnails()[0]->imageButton()->click();
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Hip.png")});
    EXPECT_EQ(captionsShown(strip), QStringList{QStringLiteral("Hip")});
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SnapshotTest, AFailedWriteLeavesTheOldSnapshotWhole) {
    storePicture(QStringLiteral("Knee.png"), Qt::red);
    const QByteArray before = bytesOf(in(QStringLiteral("Knee.png")));
    Snapshot snapshot;
    ASSERT_TRUE(snapshot.read(folder, QStringLiteral("Knee.png")));
    snapshot.picture = filled(QSize(40, 30), Qt::blue);
    SnapshotEditDialog dialog(&snapshot, folder);
    // The folder becomes read-only for its owner; FileWritesFail makes writes fail even for root,
    // which ignores those permissions.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    {
        test::FileWritesFail writesFail;  // root writes into a read-only folder all the same
        // Both a save under the same name and a rename must fail, each with its own box.
        saveAs(&dialog, QStringLiteral("Knee"));
        saveAs(&dialog, QStringLiteral("Hip"));
    }
    // Write permission is given back before the checks, so a failed expectation does not leave a
    // folder that cannot be written or removed.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    EXPECT_EQ(boxTitles(), (QStringList{QStringLiteral("File Write Error"), QStringLiteral("File Write Error")}));
    EXPECT_TRUE(boxes[0].text.startsWith(QStringLiteral("Error writing to file, the file may be open, or there may "
                                                        "be invalid characters in the filename.\nCould not write \"")))
        << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[1].text.contains(QStringLiteral("Hip.png\"")));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("Knee.png")});
    EXPECT_EQ(bytesOf(in(QStringLiteral("Knee.png"))), before);
    // A failed rename keeps the old caption as well as the old file.
    EXPECT_EQ(snapshot.caption(), QStringLiteral("Knee"));
}

TEST_F(SnapshotTest, APictureTooWideForTheScreenShrinksBySteps) {
    // On a 1280 x 800 screen the picture is shrunk when the dialog is built, keeping its shape
    // (1000 x 500 becomes 908 x 454, still 2:1); a picture 984 wide is left as it is.
    DisplayProfile::instance()->setScreenSize(1280, 800);
    const struct {
        QSize taken;
        QSize saved;
    } cases[] = {
        {QSize(1000, 500), QSize(908, 454)},
        {QSize(984, 100), QSize(984, 100)},
        {QSize(1200, 300), QSize(896, 224)},  // 1088 x 272, 988 x 247, 896 x 224
    };
    for (const auto& c : cases) {
        Snapshot snapshot(filled(c.taken, Qt::red));
        SnapshotEditDialog dialog(&snapshot, folder);
        EXPECT_EQ(snapshot.picture.size(), c.saved) << c.taken.width();
        saveAs(&dialog, QStringLiteral("Wide"));
        // Set after the first save so that later cases, finding Wide.png already there, are
        // allowed to overwrite it.
        answer = QMessageBox::Yes;
        EXPECT_EQ(QImage(in(QStringLiteral("Wide.png"))).size(), c.saved);
    }
}

TEST_F(SnapshotTest, TheSnapshotButtonKeepsThePictureOfItsView) {
    UserClient client;
    BikeFrame frame(&client);
    Session session(&frame, &client);
    // The page finds its session folder through the active session; Earlier.png already being in
    // the strip shows it loaded that folder.
    store(session, folder, "info.session");
    storePicture(QStringLiteral("Earlier.png"), Qt::green);
    GlobalData::instance()->activeSession = &session;
    // No cameras are listed; the view is fed a picture by hand instead.
    ActivityVideoWidget page(
        std::make_unique<platform::CameraKit>([] { return std::vector<platform::CameraEntry>{}; }));
    auto* strip = page.findChild<SnapshotStrip*>();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(captionsShown(*strip), QStringList{QStringLiteral("Earlier")});

    VideoImageWidget* viewOne = nullptr;
    for (auto* view : page.findChildren<VideoImageWidget*>())
        if (view->accessibleName() == QStringLiteral("View one")) viewOne = view;
    ASSERT_NE(viewOne, nullptr);
    viewOne->showImage(cv::Mat(30, 40, CV_8UC3, cv::Scalar(0, 0, 255)));  // red, in BGR order
    QPushButton* snapshotOne = nullptr;
    for (auto* button : page.findChildren<QPushButton*>())
        if (button->accessibleName() == QStringLiteral("Snapshot of view one")) snapshotOne = button;
    ASSERT_NE(snapshotOne, nullptr);

    onCaptionDialog([](SnapshotEditDialog* dialog) { saveAs(dialog, QStringLiteral("Red")); });
    snapshotOne->click();

    const QImage saved(in(QStringLiteral("Red.png")), "PNG");
    // The snapshot keeps the view's image at its own 40 x 30 size; the bottom-right pixel being
    // red shows the whole picture was taken.
    EXPECT_EQ(saved.size(), QSize(40, 30));
    EXPECT_EQ(saved.pixelColor(39, 29), QColor(Qt::red));
    QStringList captions = captionsShown(*strip);
    // Sorted because only which captions are shown is checked, not their order in the strip.
    captions.sort();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Earlier"), QStringLiteral("Red")}));
}

}  // namespace
}  // namespace quarn
