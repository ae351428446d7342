// Creating and editing operator logins: the administrator's approval, the
// refusals, the new file's number and mode, the default profile's settings and
// a write that fails.

#include "shell/new_operator_dialog.h"
#include "tests/shell/login_fixture.h"

#include <QDir>

namespace quarn::test {
namespace {

// Pairs a line edit's object name with the text to type into it.
struct Entry {
    const char* field;
    const char* text;
};

// Records the operators the dialog hands on.
struct CreatedSpy {
    // The pointers are kept as handed on, and each test wraps them in a unique_ptr when it takes
    // ownership.
    explicit CreatedSpy(NewOperatorDialog& dialog) {
        QObject::connect(&dialog, &NewOperatorDialog::sigOperatorCreated,
                         [this](UserOperator* op) { ops.push_back(op); });
    }
    int count() const { return static_cast<int>(ops.size()); }
    std::vector<UserOperator*> ops;
};

class NewOperatorTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        // With 0 and 2 taken, the first free number for a new operator is 1.
        writeOperator("0.operator", "Admin", "boss");
        writeOperator("2.operator", "kim@studio", "cadence");
        // The .bak name is not matched as an operator file.
        writeOperator("notes.operator.bak", "stray");  // makes the folder hold more files than operators
        loadList();
    }

    void loadList() {
        // The list is cleared before the owning vector so that it never holds pointers to
        // destroyed operators.
        list.clear();
        kept.clear();
        // Each operator file is read back from disk; the list gets non-owning pointers while the
        // kept vector owns the objects.
        for (const QString& name : operatorFileNames(folder)) {
            kept.push_back(stored(name));
            list.push_back(kept.back().get());
        }
    }

    static void fill(QDialog& dialog, std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) field(&dialog, e.field)->setText(QString::fromUtf8(e.text));
    }

    static void save(QDialog& dialog) { button(&dialog, QStringLiteral("Save"))->click(); }

    std::vector<std::unique_ptr<UserOperator>> kept;
    std::vector<UserOperator*> list;
};

TEST_F(NewOperatorTest, CreatesTheFirstFreeNumberWithTheAdministratorsApproval) {
    NewOperatorDialog dialog(list, nullptr);
    dialog.show();
    CreatedSpy created(dialog);
    fill(dialog, {{"firstName", "Lee"},
                  {"lastName", "Park"},
                  {"suffix", "Jr"},
                  {"email", "lee@studio"},
                  {"phone", "555"},
                  {"newPassword", "gear"},
                  {"confirmPassword", "gear"},
                  {"adminPassword", "boss"}});
    save(dialog);

    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(created.count(), 1);
    std::unique_ptr<UserOperator> made(created.ops[0]);
    // The new file takes the first gap in the numbering, 1, and does not go after the highest
    // number.
    EXPECT_EQ(toQString(made->file_name()), path("1.operator"));
    // The dialog closes when a save succeeds.
    EXPECT_FALSE(dialog.isVisible());

    const auto file = stored("1.operator");
    EXPECT_EQ(file->firstName, "Lee");
    EXPECT_EQ(file->lastName, "Park");
    EXPECT_EQ(file->suffix, "Jr");
    EXPECT_EQ(file->email, "lee@studio");
    EXPECT_EQ(file->phone, "555");
    EXPECT_TRUE(file->checkPassword("gear"));
    EXPECT_EQ(modeOf("1.operator"), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(NewOperatorTest, RefusesAndStaysOpen) {
    const struct {
        const char* what;
        std::initializer_list<Entry> entries;
        const char* title;
        std::vector<const char*> emptied;
    } cases[] = {
        {"no e-mail", {{"newPassword", "a"}, {"confirmPassword", "a"}, {"adminPassword", "boss"}}, "No Email", {}},
        {"same name in other letter case",
         {{"email", "KIM@Studio"}, {"newPassword", "a"}, {"confirmPassword", "a"}, {"adminPassword", "boss"}},
         "Duplicate Operator",
         {}},
        {"administrator's name in other letter case",
         {{"email", "ADMIN"}, {"newPassword", "a"}, {"confirmPassword", "a"}, {"adminPassword", "boss"}},
         "Duplicate Operator",
         {}},
        {"passwords differ",
         {{"email", "lee@studio"}, {"newPassword", "a"}, {"confirmPassword", "b"}, {"adminPassword", "boss"}},
         "Passwords don't match",
         {"newPassword", "confirmPassword", "adminPassword"}},
        {"no password", {{"email", "lee@studio"}, {"adminPassword", "boss"}}, "No password", {}},
        {"wrong admin password",
         {{"email", "lee@studio"}, {"newPassword", "a"}, {"confirmPassword", "a"}, {"adminPassword", "Boss"}},
         "Wrong admin password",
         {"adminPassword"}},
        {"another operator's password as admin password",
         {{"email", "lee@studio"}, {"newPassword", "a"}, {"confirmPassword", "a"}, {"adminPassword", "cadence"}},
         "Wrong admin password",
         {"adminPassword"}},
    };
    for (const auto& c : cases) {
        messages.clear();
        NewOperatorDialog dialog(list, nullptr);
        dialog.show();
        CreatedSpy created(dialog);
        fill(dialog, c.entries);
        save(dialog);

        ASSERT_EQ(messages.size(), 1u) << c.what;
        EXPECT_EQ(messages[0].title, c.title) << c.what;
        EXPECT_EQ(created.count(), 0) << c.what;
        EXPECT_TRUE(dialog.isVisible()) << c.what;
        EXPECT_FALSE(QFile::exists(path("1.operator"))) << c.what;
        for (const char* name : c.emptied) EXPECT_TRUE(field(&dialog, name)->text().isEmpty()) << c.what << name;
        // When only the administrator's field is emptied, the new password is kept.
        if (c.emptied.size() == 1) {
            EXPECT_EQ(field(&dialog, "newPassword")->text(), "a") << c.what;
        }
    }
}

TEST_F(NewOperatorTest, WithoutAnAdministratorNoLoginIsCreatedAndNoneMayTakeItsName) {
    // With 0.operator removed, the reloaded list holds kim alone.
    QFile::remove(path("0.operator"));
    loadList();
    const struct {
        const char* email;
        const char* title;
    } cases[] = {{"lee@studio", "No administrator"}, {"admin", "Reserved Name"}, {"Admin", "Reserved Name"}};
    for (const auto& c : cases) {
        messages.clear();
        NewOperatorDialog dialog(list, nullptr);
        CreatedSpy created(dialog);
        // With no administrator, any new login is refused, and any spelling of "admin" is refused
        // as reserved.
        fill(dialog, {{"email", c.email}, {"newPassword", "a"}, {"confirmPassword", "a"}, {"adminPassword", ""}});
        save(dialog);
        ASSERT_EQ(messages.size(), 1u) << c.email;
        EXPECT_EQ(messages[0].title, c.title) << c.email;
        EXPECT_EQ(created.count(), 0) << c.email;
    }
    // No case wrote an operator file.
    EXPECT_EQ(QDir(folder).entryList({"*.operator"}, QDir::Files), QStringList({"2.operator"}));

    // An operator may rename itself to the administrator's name in no spelling,
    // but one that already holds a look-alike keeps it.
    writeOperator("3.operator", "aDmin", "x");
    loadList();
    for (const char* email : {"ADMIN", "aDmin"}) {
        messages.clear();
        // After reloading, list[1] is the 3.operator record "aDmin": "ADMIN" is refused, while
        // keeping its own "aDmin" is accepted.
        NewOperatorDialog edit(list, list[1]);
        CreatedSpy saved(edit);
        field(&edit, "email")->setText(email);
        save(edit);
        EXPECT_EQ(saved.count(), messages.empty() ? 1 : 0) << email;
        EXPECT_EQ(messages.empty(), std::string(email) == "aDmin") << email;
    }
    EXPECT_EQ(stored("3.operator")->email, "aDmin");
}

TEST_F(NewOperatorTest, NewOperatorTakesTheDefaultProfilesSettings) {
    UserOperator profile;
    profile.slidingWindowStrokeCount = 9;
    profile.predefinedTextA = "Bring your shoes";
    profile.addMeasurementGroup(std::make_unique<MeasurementGroup>(QStringLiteral("Knee")));
    profile.email = "profile";
    // The profile's settings are copied into the new operator, but the e-mail is the one entered
    // in the dialog.
    profile.set_file_name(toString8(path("Default_Road_Operator")));
    ASSERT_TRUE(profile.write_file().is_okay());

    NewOperatorDialog dialog(list, nullptr);
    CreatedSpy created(dialog);
    fill(dialog, {{"email", "lee@studio"}, {"newPassword", "a"}, {"confirmPassword", "a"}, {"adminPassword", "boss"}});
    save(dialog);
    ASSERT_EQ(created.count(), 1);
    std::unique_ptr<UserOperator> made(created.ops[0]);

    const auto file = stored("1.operator");
    EXPECT_EQ(file->slidingWindowStrokeCount, 9);
    EXPECT_EQ(file->predefinedTextA, "Bring your shoes");
    ASSERT_EQ(file->measurementGroupCount(), 1);
    EXPECT_EQ(file->measurementGroup(0)->title, "Knee");
    EXPECT_EQ(file->email, "lee@studio");
}

TEST_F(NewOperatorTest, EditingSavesTheFieldsAndChangesThePasswordOnlyWithTheOldOne) {
    const struct {
        const char* what;
        const char* oldPassword;
        const char* newPassword;
        bool wrongOld;
        const char* passwordAfter;
    } cases[] = {
        {"no new password", "", "", false, "cadence"},
        {"right old password", "cadence", "tempo", false, "tempo"},
        {"wrong old password", "cadense", "tempo", true, "cadence"},
    };
    for (const auto& c : cases) {
        // Each case rewrites kim's file and reloads, so it starts from the same password and
        // fields.
        writeOperator("2.operator", "kim@studio", "cadence");
        loadList();
        messages.clear();
        UserOperator* kim = list[1];
        NewOperatorDialog dialog(list, kim);
        CreatedSpy created(dialog);
        EXPECT_EQ(field(&dialog, "email")->text(), "kim@studio");
        // Editing shows no administrator password field.
        EXPECT_EQ(dialog.findChild<QLineEdit*>("adminPassword"), nullptr);
        // The own name in another letter case is no duplicate.
        fill(dialog, {{"email", "Kim@Studio"},
                      {"phone", "777"},
                      {"oldPassword", c.oldPassword},
                      {"newPassword", c.newPassword},
                      {"confirmPassword", c.newPassword}});
        dialog.show();
        save(dialog);

        const auto file = stored("2.operator");
        EXPECT_TRUE(file->checkPassword(c.passwordAfter)) << c.what;
        if (c.wrongOld) {
            // Told so, the dialog stays open, and nothing is saved or changed.
            ASSERT_EQ(messages.size(), 1u) << c.what;
            EXPECT_EQ(messages[0].title, "Wrong old password");
            EXPECT_EQ(messages[0].text, "The old password is incorrect, please try again.");
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(created.count(), 0) << c.what;
            EXPECT_EQ(file->email, "kim@studio") << c.what;
            EXPECT_TRUE(file->phone.isEmpty()) << c.what;
            EXPECT_EQ(kim->email, "kim@studio") << c.what;
            continue;
        }
        EXPECT_TRUE(messages.empty()) << c.what;
        ASSERT_EQ(created.count(), 1) << c.what;
        // The edited operator is handed on as the same object, not as a new one.
        EXPECT_EQ(created.ops[0], kim) << c.what;
        EXPECT_EQ(file->email, "Kim@Studio") << c.what;
        EXPECT_EQ(file->phone, "777") << c.what;
    }
}

TEST_F(NewOperatorTest, AFailedWriteEmitsNothingAndASecondSaveStillCreatesOneOperator) {
    const QString missing = folder + "missing/";
    // The target folder does not exist, so the write fails; the new operator is numbered 0 because
    // that folder holds no operator files.
    GlobalData::instance()->appDataFolder = missing;
    NewOperatorDialog dialog(list, nullptr);
    dialog.show();
    CreatedSpy created(dialog);
    fill(dialog, {{"email", "lee@studio"}, {"newPassword", "a"}, {"confirmPassword", "a"}, {"adminPassword", "boss"}});
    save(dialog);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Save Failed");
    EXPECT_EQ(messages[0].text, "The operator file could not be written: " + missing + "0.operator" +
                                    "\nReason: No such file or directory");
    EXPECT_EQ(created.count(), 0);
    EXPECT_TRUE(dialog.isVisible());

    ASSERT_TRUE(QDir().mkpath(missing));
    // Saving again after the folder is created writes the same number and emits the signal exactly
    // once.
    save(dialog);
    ASSERT_EQ(created.count(), 1);
    std::unique_ptr<UserOperator> made(created.ops[0]);
    EXPECT_EQ(toQString(made->file_name()), missing + "0.operator");
    EXPECT_EQ(QDir(missing).entryList(QDir::Files), QStringList({"0.operator"}));
}

}  // namespace
}  // namespace quarn::test
