// The site half of the profile page: saving the site file, a failed save, the
// HD resolution warning and the shop logo's file dialog.

#include "tests/shell/profile_fixture.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace quarn::test {
namespace {

class ProfileSiteTest : public ProfileTest {
protected:
    // The site file is put in the folder, and the English template keeps reloads free of messages.
    void SetUp() override {
        ProfileTest::SetUp();
        pointSiteAtFolder();
        useEnglishTemplate();
    }

    // The site as its file holds it now.
    std::unique_ptr<site> storedSite() const {
        // A fresh site object read from disk, separate from site::instance(), so it shows only
        // what was written.
        auto read = std::make_unique<site>();
        read->set_file_name(toString8(folder + "Site2014.XML"));
        EXPECT_TRUE(read->read_file().is_okay());
        return read;
    }

    void choose(const char* boxName, const QString& text) {
        auto* box = child<QComboBox>(boxName);
        // setCurrentText alone does not emit activated, which Qt sends only for a user's choice;
        // it is emitted by hand to act like one.
        box->setCurrentText(text);
        emit box->activated(box->currentIndex());
    }
};

TEST_F(ProfileSiteTest, TheAdministratorSavesEveryShopDetailAndTheDevices) {
    op.email = QStringLiteral("Admin");
    openScreen().slotReloadProfile();
    const struct {
        const char* field;
        const char* text;
        // Pointer to the site member that each field must end up in.
        QString site::*member;
    } texts[] = {{"Site Name: ", "Spoke & Saddle", &site::name}, {"City: ", "Lyon", &site::city},
                 {"Address 1: ", "1 Rue <A>", &site::address},   {"Address 2: ", "Bât. 2", &site::address2},
                 {"Phone Number: ", "+33 4", &site::phone},      {"Website: ", "spoke.example", &site::web},
                 {"Country: ", "France", &site::country},        {"Province/State: ", "Rhône", &site::province},
                 {"Postal Code: ", "69001", &site::postalcode},  {"Hours: ", "9-18", &site::hours}};
    // The texts carry "&", "<A>" and non-ASCII letters, read as UTF-8, and must be stored
    // unchanged.
    for (const auto& t : texts) child<QLineEdit>(t.field)->setText(QString::fromUtf8(t.text));
    child<QComboBox>("harnessBox")->setCurrentText("Wireless");
    child<QComboBox>("c920Box")->setCurrentText("1280x720");
    child<QComboBox>("otherWebcamBox")->setCurrentText("800x600");
    auto* save = child<QPushButton>("saveSiteButton");
    ASSERT_TRUE(save->isEnabled());
    save->click();

    EXPECT_EQ(save->text(), "Saved");
    EXPECT_FALSE(save->isEnabled());
    const auto file = storedSite();
    for (const auto& t : texts) EXPECT_EQ((*file).*t.member, QString::fromUtf8(t.text)) << t.field;
    EXPECT_TRUE(file->is_wireless_harness);
    EXPECT_EQ(file->C920Resolution, "1280x720");
    EXPECT_EQ(file->otherWebcamResolution, "800x600");
    EXPECT_TRUE(messages.empty());

    // Editing any field after a save relabels the button and enables it again.
    child<QLineEdit>("Hours: ")->setText("closed");
    EXPECT_EQ(save->text(), "Save Site Profile");
    EXPECT_TRUE(save->isEnabled());
}

TEST_F(ProfileSiteTest, AnotherOperatorSavesTheDevicesAndKeepsTheShopDetails) {
    // A shop name set before the reload must survive a save by an operator who cannot edit it.
    site::instance().name = QStringLiteral("Spoke");
    site::instance().is_wireless_harness = true;
    openScreen().slotReloadProfile();
    EXPECT_EQ(child<QComboBox>("harnessBox")->currentText(), "Wireless");
    child<QComboBox>("harnessBox")->setCurrentText("Wired");
    child<QComboBox>("c920Box")->setCurrentText("1920x1080");
    child<QPushButton>("saveSiteButton")->click();

    const auto file = storedSite();
    EXPECT_FALSE(file->is_wireless_harness);
    EXPECT_EQ(file->C920Resolution, "1920x1080");
    EXPECT_EQ(file->name, "Spoke");
}

TEST_F(ProfileSiteTest, AFailedSaveNamesTheFileAndKeepsTheButton) {
    // The folder "missing" does not exist, so the write fails.
    const QString path = folder + "missing/Site2014.XML";
    site::instance().set_file_name(toString8(path));
    openScreen().slotReloadProfile();
    auto* save = child<QPushButton>("saveSiteButton");
    LogCapture log;
    save->click();

    const QString reason = QStringLiteral("No such file or directory");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Site Save Error");
    EXPECT_EQ(messages[0].text,
              "Could not save the site information to: " + path + "\nCould not write \"" + path + "\": " + reason);
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(save->text(), "Save Site Profile");
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(log.hasLineWith({"Failed to write the site file:", path, reason}));
}

TEST_F(ProfileSiteTest, ChoosingHdWarnsEveryTimeButLoadingItDoesNot) {
    // Both boxes load already at HD; loading alone shows no warning.
    site::instance().C920Resolution = QStringLiteral("1920x1080");
    site::instance().otherWebcamResolution = QStringLiteral("1920x1080");
    openScreen().slotReloadProfile();
    EXPECT_EQ(child<QComboBox>("c920Box")->currentText(), "1920x1080");
    EXPECT_TRUE(messages.empty());

    for (const char* box : {"c920Box", "otherWebcamBox"}) {
        SCOPED_TRACE(box);
        messages.clear();
        // HD, then 640x480, then HD again gives two warnings: one each time HD is chosen, even
        // when it was already selected, and none for 640x480.
        choose(box, "1920x1080");
        choose(box, "640x480");
        choose(box, "1920x1080");
        ASSERT_EQ(messages.size(), 2u);
        for (const ShownMessage& shown : messages) {
            EXPECT_EQ(shown.icon, QMessageBox::Warning);
            EXPECT_EQ(shown.title, "HD resolution warning");
            EXPECT_EQ(shown.text,
                      "This resolution setting requires this webcam to be plugged into a USB3 (usually "
                      "blue) or higher speed port.");
        }
    }
}

TEST_F(ProfileSiteTest, TheShopLogoIsTakenFromTheFileDialogAndCancellingKeepsIt) {
    // Admin, so the logo button is enabled.
    op.email = QStringLiteral("Admin");
    site::instance().shopLogoPath = folder + "old.png";
    openScreen().slotReloadProfile();
    EXPECT_EQ(child<QLineEdit>("shopLogoField")->text(), folder + "old.png");
    const QString logo = folder + "logo.png";
    // The logo file is created empty so the file dialog can select an existing file.
    QFile(logo).open(QIODevice::WriteOnly);

    ModalScript script;
    // The first dialog is cancelled; the field and site::instance() keep the old path.
    script.then([](QDialog* dialog) {
        ASSERT_NE(qobject_cast<QFileDialog*>(dialog), nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Where is your .png formated shop logo?");
        dialog->reject();
    });
    child<QPushButton>("shopLogoButton")->click();
    EXPECT_EQ(child<QLineEdit>("shopLogoField")->text(), folder + "old.png");
    EXPECT_EQ(site::instance().shopLogoPath, folder + "old.png");

    // The second dialog selects the logo and accepts; the path reaches the field and
    // site::instance() but is not written to the file.
    script.then([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(logo);
        dialog->accept();  // QFileDialog::accept takes the selected file
    });
    child<QPushButton>("shopLogoButton")->click();
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(child<QLineEdit>("shopLogoField")->text(), logo);
    EXPECT_EQ(site::instance().shopLogoPath, logo);
    EXPECT_FALSE(QFile::exists(folder + "Site2014.XML"));  // only Save Site Profile writes the file
}

}  // namespace
}  // namespace quarn::test
