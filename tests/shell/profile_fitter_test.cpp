// The fitter half of the profile page: what a reload shows and stores, the
// save button's states, saving on leaving the page, the administrator's locks
// and the personal-details button.

#include "tests/shell/profile_fixture.h"

#include "quarn_version.h"

#include "shell/new_operator_dialog.h"
#include "shell/save_failed_notice.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/support/screen_reader_names.h"
#include "tests/support/whole_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace quarn::test {
namespace {

using ProfileFitterTest = ProfileTest;

// The reload writes the file, so what it shows is what it stores; strokes are clamped to the box's
// range (40 shows as 15, 0 and -3 as 1), language 2 shows as -1 (no selection) and an unlisted
// page size "Legal" falls back to "A4".
TEST_F(ProfileFitterTest, StoredSettingsAreShownAndStoredWithinWhatTheBoxesOffer) {
    struct Case {
        int strokes;
        int language;
        const char* pageSize;
        int shownStrokes;
        int shownLanguage;
        const char* shownPageSize;
    };
    const Case cases[] = {
        {7, 0, "Letter", 7, 0, "Letter"},
        {40, 0, "A4", 15, 0, "A4"},
        {0, 0, "A4", 1, 0, "A4"},
        {-3, 2, "Legal", 1, -1, "A4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strokes);
        op.slidingWindowStrokeCount = c.strokes;
        op.languageIndex = c.language;
        op.reportPageSize = QString::fromLatin1(c.pageSize);
        openScreen().slotReloadProfile();

        EXPECT_EQ(child<QSpinBox>("movingAverageBox")->value(), c.shownStrokes);
        EXPECT_EQ(child<QComboBox>("languageBox")->currentIndex(), c.shownLanguage);
        EXPECT_EQ(child<QComboBox>("pageSizeBox")->currentText(), QString::fromLatin1(c.shownPageSize));
        // Read back from disk after the reload, not from op, to prove the clamped values were
        // written.
        const auto file = stored();
        EXPECT_EQ(file->slidingWindowStrokeCount, c.shownStrokes);
        EXPECT_EQ(file->languageIndex, c.shownLanguage);
        EXPECT_EQ(file->reportPageSize, QString::fromLatin1(c.shownPageSize));
    }
}

// Each setting is heard by its own label, not by its group's title, and the
// page reads whole in its share of a laptop's screen.
TEST_F(ProfileFitterTest, EverySettingIsNamedByItsLabelAndReadsWholeOnALaptop) {
    ProfileScreen& page = openScreen();
    // 1366 by 700 is the laptop size the labels must read whole in.
    page.resize(1366, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(heard(*child<QSpinBox>("movingAverageBox"), QAccessible::Name),
              "Number of Seconds for Moving Average: ");
    EXPECT_EQ(heard(*child<QCheckBox>("highContrastBox"), QAccessible::Name), "Use High Contrast for Kro: ");
    // The City box's object name is its label text, "City: ".
    EXPECT_EQ(heard(*child<QLineEdit>("City: "), QAccessible::Name), "City: ");
    // Each string returned is reported as its own failure, so every unnamed or cut label shows in
    // one run.
    for (const std::string& fault : namingFaults(page)) ADD_FAILURE() << fault;
    for (const std::string& cut : cutLabels(page)) ADD_FAILURE() << cut;
}

TEST_F(ProfileFitterTest, ReloadShowsTheFlagsEndsWithASaveAndAChangeEnablesSavingAgain) {
    op.displayQuarnRanges = false;
    op.displayDiffColumn = true;
    op.useFlexedKneeAngle = false;
    op.useHighContrastTheme = true;
    ProfileScreen& page = openScreen();
    // The spy is made before the reload so the reload's own signalProfileChanged is counted.
    QSignalSpy changed(&page, &ProfileScreen::signalProfileChanged);
    page.slotReloadProfile();

    EXPECT_FALSE(child<QCheckBox>("rangeDisplayBox")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("diffColumnBox")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("flexedKneeBox")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("highContrastBox")->isChecked());
    auto* save = child<QPushButton>("saveFitterButton");
    EXPECT_EQ(save->text(), "Saved");
    EXPECT_FALSE(save->isEnabled());
    // The reload writes 1.operator, emits once and leaves the button "Saved" and disabled.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(QFile::exists(folder + "1.operator"));

    // A change relabels the button and enables it; saving stores the flag, disables it and emits a
    // second signal.
    child<QCheckBox>("flexedKneeBox")->click();
    EXPECT_EQ(save->text(), "Save Fitter Profile");
    EXPECT_TRUE(save->isEnabled());
    save->click();
    EXPECT_TRUE(stored()->useFlexedKneeAngle);
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ProfileFitterTest, LeavingThePageSavesTheFitterSettings) {
    ProfileScreen& page = openScreen();
    page.show();
    page.slotReloadProfile();
    // Spied after the reload, so the single signal comes from hiding the page.
    QSignalSpy changed(&page, &ProfileScreen::signalProfileChanged);
    child<QSpinBox>("movingAverageBox")->setValue(12);
    page.hide();
    // 12 was never saved with the button: hiding the page wrote it.
    EXPECT_EQ(stored()->slidingWindowStrokeCount, 12);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ProfileFitterTest, AFailedOperatorWriteIsLoggedWithItsReason) {
    // The folder "gone" does not exist, so the reload's write must fail with that reason in the
    // log.
    const QString path = folder + "gone/1.operator";
    op.set_file_name(toString8(path));
    LogCapture log;
    openScreen().slotReloadProfile();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(log.hasLineWith({"Failed to write the operator file:", path, "No such file or directory"}));
}

// The editor's notice that is on show, or null.
SaveFailedNotice* shownSaveNotice(const QWidget& page) {
    // If several notices are visible, the last one in findChildren order is returned.
    SaveFailedNotice* shown = nullptr;
    for (SaveFailedNotice* notice : page.findChildren<SaveFailedNotice*>()) {
        if (!notice->isHidden()) shown = notice;
    }
    return shown;
}

TEST_F(ProfileFitterTest, ASaveOverAFullDiskIsNeverSavedAndNamesTheFileAndTheReason) {
    const QString path = folder + "1.operator";
    ProfileScreen& page = openScreen();
    page.slotReloadProfile();
    const QString before = test::fileText(path);
    auto* save = child<QPushButton>("saveFitterButton");
    auto* flexedKnee = child<QCheckBox>("flexedKneeBox");
    // Taken before the click so the last check holds whichever way the box started.
    const bool wanted = !flexedKnee->isChecked();
    flexedKnee->click();
    LogCapture log;
    {
        // The braces keep FileWritesFail to this one click; the click further down runs after it
        // is gone.
        FileWritesFail full;
        save->click();
    }
    EXPECT_EQ(save->text(), "Save Fitter Profile");
    EXPECT_TRUE(save->isEnabled());
    // One box titled "File Write Error" with the path and reason, the file's text unchanged, the
    // button still offering to save and a visible notice naming the file.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "File Write Error");
    EXPECT_EQ(messages[0].text, fileWriteErrorText(path, "File too large"));
    const SaveFailedNotice* notice = shownSaveNotice(page);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->text().startsWith("1.operator could not be saved"));
    EXPECT_TRUE(notice->text().contains("Reason: File too large"));
    EXPECT_TRUE(notice->toolTip().contains(path));
    EXPECT_EQ(test::fileText(path), before);
    EXPECT_TRUE(log.hasLineWith({"Failed to write the operator file:", path, "File too large"}));

    // A save of its own (leaving the page) that fails shows no box, and nothing reads "Saved".
    messages.clear();
    {
        FileWritesFail full;
        // The page's own save on leaving shows no message box, and the button and the notice stay
        // as they were.
        page.slotUpdateAndWriteProfile();
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(save->text(), "Save Fitter Profile");
    EXPECT_NE(shownSaveNotice(page), nullptr);

    // With writes working again a click saves, hides the notice and stores the wanted flag.
    save->click();
    EXPECT_EQ(save->text(), "Saved");
    EXPECT_EQ(shownSaveNotice(page), nullptr);
    EXPECT_EQ(stored()->useFlexedKneeAngle, wanted);
}

TEST_F(ProfileFitterTest, OnlyTheAdministratorEditsTheShopDetails) {
    const struct {
        const char* login;
        // Only the exact login "Admin" edits the shop; "admin" does not, so the match is
        // case-sensitive.
        bool shopEditable;
    } cases[] = {{"Admin", true}, {"admin", false}, {"kim@studio", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        op.email = QString::fromLatin1(c.login);
        openScreen().slotReloadProfile();
        for (const char* name :
             {"shopLogoField", "Site Name: ", "City: ", "Address 1: ", "Address 2: ", "Phone Number: ", "Website: ",
              "Country: ", "Province/State: ", "Postal Code: ", "Hours: "}) {
            EXPECT_EQ(child<QLineEdit>(name)->isEnabled(), c.shopEditable) << name;
        }
        // The version field is read-only for everyone and shows the build's version; the device
        // boxes are open to every operator.
        EXPECT_FALSE(child<QLineEdit>("versionField")->isEnabled());
        EXPECT_EQ(child<QLineEdit>("versionField")->text(), QStringLiteral(QUARN_PROJECT_VERSION));
        EXPECT_EQ(child<QPushButton>("shopLogoButton")->isEnabled(), c.shopEditable);
        for (const char* box : {"harnessBox", "c920Box", "otherWebcamBox"}) {
            EXPECT_TRUE(child<QComboBox>(box)->isEnabled()) << box;
        }
    }
}

TEST_F(ProfileFitterTest, TheAdministratorsPersonalDetailsAreRefused) {
    op.email = QStringLiteral("Admin");
    openScreen().slotReloadProfile();
    // Cleared after the reload so only the click's message is counted.
    messages.clear();
    ModalScript script;  // any dialog that opened would fail the test
    child<QPushButton>("personalDetailsButton")->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Cannot modify admin");
}

TEST_F(ProfileFitterTest, PersonalDetailsEditTheSignedInOperatorWhoCannotBecomeAdmin) {
    // The stored template exists, so the reload shows no template message and the only title left
    // is "Reserved Name".
    useEnglishTemplate();
    openScreen().slotReloadProfile();
    QString shownEmail;
    ModalScript script;
    script.then([&](QDialog* dialog) {
        EXPECT_NE(qobject_cast<NewOperatorDialog*>(dialog), nullptr);
        // The dialog opens on the signed-in operator's email; renaming to "Admin" and saving is
        // refused, then the dialog is closed without changes.
        shownEmail = field(dialog, "email")->text();
        field(dialog, "email")->setText("Admin");
        button(dialog, "Save")->click();
        dialog->reject();
    });
    child<QPushButton>("personalDetailsButton")->click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(shownEmail, "kim@studio");
    EXPECT_EQ(messageTitles(), QStringList({"Reserved Name"}));
    EXPECT_EQ(op.email, "kim@studio");
    EXPECT_EQ(stored()->email, "kim@studio");
}

}  // namespace
}  // namespace quarn::test
