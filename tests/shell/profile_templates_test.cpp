// The report template choice of the profile page: the folders it lists, the
// stored choice it selects, the two "not found" messages, the Tarvel family and
// the template folder a fresh installation is seeded with.

#include "tests/shell/profile_fixture.h"

#include "core/app/seed_files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>

namespace quarn::test {
namespace {

// The title of both "not found" messages.
const QString kNotFound = QStringLiteral("Report Template not found");

class ProfileTemplatesTest : public ProfileTest {
protected:
    // Every item text of the template box, in list order.
    QStringList entries() const {
        auto* box = child<QComboBox>("templateBox");
        QStringList names;
        for (int i = 0; i < box->count(); ++i) names << box->itemText(i);
        return names;
    }
    QString current() const { return child<QComboBox>("templateBox")->currentText(); }
};

TEST_F(ProfileTemplatesTest, TheStoredTemplateIsSelectedWithoutAMessage) {
    const QString english = makeTemplate("Legacy_Reports", "English_USA");
    const QString german = makeTemplate("Legacy_Reports", "German");
    // Tarvel_Only is not listed, since this operator's Tarvel flag is false.
    makeTemplate("Tarvel_Reports", "Tarvel_Only");
    op.reportTemplateLocation = german;
    openScreen().slotReloadProfile();

    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(entries(), QStringList({"English_USA", "German"}));
    EXPECT_EQ(current(), "German");
    EXPECT_EQ(stored()->reportTemplateLocation, german);

    // Choosing the first entry and writing stores the English path in place of the German one.
    child<QComboBox>("templateBox")->setCurrentIndex(0);
    screen->slotUpdateAndWriteProfile();
    EXPECT_EQ(stored()->reportTemplateLocation, english);
}

TEST_F(ProfileTemplatesTest, AMissingTemplateFallsBackToEnglishOnceWithTheMessage) {
    const QString english = makeTemplate("Legacy_Reports", "English_USA");
    makeTemplate("Legacy_Reports", "Aardvark");  // listed first, so the fallback is not just the first entry
    // Klingon was never created, so the stored choice is missing.
    op.reportTemplateLocation = GlobalData::instance()->reportTemplatesFolder + "Legacy_Reports/Klingon";
    openScreen().slotReloadProfile();

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, kNotFound);
    EXPECT_EQ(messages[0].text,
              "The report template: Klingon was not found.  You may need to re-select your report template location "
              "in your profile settings.  For now we will select the English.");
    // The fallback is found by the name English_USA, not by position, since Aardvark is listed
    // first.
    EXPECT_EQ(current(), "English_USA");
    EXPECT_EQ(stored()->reportTemplateLocation, english);

    messages.clear();
    // The fallback was stored, so a second reload finds it and stays silent.
    screen->slotReloadProfile();
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProfileTemplatesTest, AnOperatorWithoutATemplateIsToldNothingEvenWithoutTemplates) {
    // No template folders and an empty stored choice: two reloads in a row show no message and
    // keep the stored location empty.
    for (int reload = 0; reload < 2; ++reload) {
        messages.clear();
        openScreen().slotReloadProfile();
        EXPECT_TRUE(messages.empty()) << messageTitles().join(", ").toStdString();
        EXPECT_TRUE(stored()->reportTemplateLocation.isEmpty());
    }
}

TEST_F(ProfileTemplatesTest, AFreshInstallationFindsTheSeededEnglishTemplate) {
    const QString seed = QStringLiteral(QUARN_SEED_SOURCE);
    // Seeds the folder from the project's seed source; at least one file must be copied for the
    // rest to mean anything.
    ASSERT_GT(copySeedFiles(seed, folder).copied, 0);
    openScreen().slotReloadProfile();

    // A new operator has no template yet: English_USA is chosen without a word.
    EXPECT_TRUE(messages.empty()) << messageTitles().join(", ").toStdString();
    EXPECT_EQ(current(), "English_USA");
    // The stored choice is a real folder under Legacy_Reports named English_USA.
    EXPECT_TRUE(stored()->reportTemplateLocation.endsWith("/Legacy_Reports/English_USA"));
    EXPECT_TRUE(QFileInfo(stored()->reportTemplateLocation).isDir());

    messages.clear();
    screen->slotReloadProfile();
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProfileTemplatesTest, AStoredTarvelFlagListsItsFamilyOnceAndIsCleared) {
    makeTemplate("Legacy_Reports", "English_USA");
    const QString tarvelEnglish = makeTemplate("Tarvel_Reports", "English_USA");
    makeTemplate("Tarvel_Reports", "Tarvel_Only");
    op.tarvelFitter = true;
    op.reportTemplateLocation = tarvelEnglish;
    openScreen().slotReloadProfile();

    // With the flag set, both families are listed; English_USA appears once even though both
    // families have it.
    EXPECT_EQ(entries(), QStringList({"English_USA", "Tarvel_Only"}));
    // The reload clears the flag in the file but keeps the Tarvel path, and the Tarvel box is
    // hidden.
    EXPECT_FALSE(stored()->tarvelFitter);
    EXPECT_EQ(stored()->reportTemplateLocation, tarvelEnglish);
    EXPECT_TRUE(child<QCheckBox>("tarvelBox")->isHidden());

    screen->slotReloadProfile();
    // With the flag gone only the Legacy family is listed, and writing replaces the stored Tarvel
    // path with the Legacy English_USA path, without a message.
    EXPECT_EQ(entries(), QStringList({"English_USA"}));
    screen->slotUpdateAndWriteProfile();
    EXPECT_TRUE(stored()->reportTemplateLocation.endsWith("/Legacy_Reports/English_USA"));
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace quarn::test
