// The profile page over an operator or site file that does not read whole: the
// editor names the file, takes no change and never writes it.

#include "shell/damaged_file_notice.h"
#include "shell/fitter_profile_editor.h"
#include "shell/site_profile_editor.h"
#include "tests/shell/profile_fixture.h"
#include "tests/support/damaged_files.h"

#include <QPushButton>

namespace quarn::test {
namespace {

class ProfileDamagedFilesTest : public ProfileTest {
protected:
    // Both files are written whole first, so each case has real bytes to damage and to restore;
    // the site file is put in the same folder.
    void SetUp() override {
        ProfileTest::SetUp();
        pointSiteAtFolder();
        useEnglishTemplate();
        ASSERT_TRUE(op.write_file().is_okay());
        ASSERT_TRUE(site::instance().write_file().is_okay());
    }
};

// One editor under test: its file name inside the folder, how to find that editor on a page, and
// its save button's object name.
struct EditorCase {
    const char* fileName;
    ProfileEditor* (*editor)(ProfileScreen&);
    const char* saveButton;
};

TEST_F(ProfileDamagedFilesTest, AnEditorNamesItsDamagedFileTakesNoChangeAndNeverWritesIt) {
    const EditorCase cases[] = {
        {"1.operator", [](ProfileScreen& s) -> ProfileEditor* { return s.findChild<FitterProfileEditor*>(); },
         "saveFitterButton"},
        {"Site2014.XML", [](ProfileScreen& s) -> ProfileEditor* { return s.findChild<SiteProfileEditor*>(); },
         "saveSiteButton"},
    };
    for (const EditorCase& c : cases) {
        const QString file = folder + c.fileName;
        // The whole file is kept to build the damaged forms from and to put back after the loop.
        const QByteArray whole = bytesAt(file);
        for (const DamagedForm& form : damagedForms(whole)) {
            SCOPED_TRACE(std::string(c.fileName) + ": " + form.name);
            ASSERT_TRUE(putBytes(file, form.bytes));
            // A fresh page for each form, shown so that hiding it later is a real leave of the
            // page.
            ProfileScreen& shown = openScreen();
            shown.show();
            shown.slotReloadProfile();
            ProfileEditor* editor = c.editor(shown);
            ASSERT_NE(editor, nullptr);
            const auto* notice = editor->findChild<DamagedFileNotice*>();
            ASSERT_NE(notice, nullptr);
            // The notice must be visible and start with the file's own name.
            EXPECT_FALSE(notice->isHidden());
            EXPECT_TRUE(notice->text().startsWith(QString::fromLatin1(c.fileName) +
                                                  " is damaged and was kept as it is; it is not changed here."));
            EXPECT_FALSE(child<QPushButton>(c.saveButton)->isEnabled());

            // Three ways of writing are tried: the editor's own save, the page's update-and-write,
            // and leaving the page; after the page is destroyed the file must still hold exactly
            // the damaged bytes.
            editor->save();
            shown.slotUpdateAndWriteProfile();
            shown.hide();  // leaving the page saves too
            screen.reset();
            EXPECT_EQ(bytesAt(file), form.bytes);
        }

        // Restored from a backup, the file takes changes again.
        ASSERT_TRUE(putBytes(file, whole));
        openScreen().slotReloadProfile();
        // After a good reload the notice is hidden and a change enables saving again, so the
        // damaged state belongs to that load only.
        EXPECT_TRUE(c.editor(*screen)->findChild<DamagedFileNotice*>()->isHidden());
        c.editor(*screen)->slotChanged();
        EXPECT_TRUE(child<QPushButton>(c.saveButton)->isEnabled());
        screen.reset();
    }
}

}  // namespace
}  // namespace quarn::test
