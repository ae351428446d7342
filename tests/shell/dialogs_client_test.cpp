/*
 * Drives NewClientDialog through its Save and Cancel buttons and checks four things: what lands
 * under the fixture's data root, which message boxes the recording answerer saw, what
 * sigClientCreated emitted, and how the passed client object changed. The helpers find widgets by
 * object name. fill() types one complete client, storedClient() writes the starting record, and
 * annRecord() gives the exact record text fill() should produce. A null client puts the dialog in
 * create mode and a stored client puts it in edit mode. Each test checks that refusals and failed
 * writes leave the folder, the file and the in-memory record as they were.
 */
#include "shell/new_client_dialog.h"
#include "tests/shell/dialogs_fixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

#include <fstream>
#include <memory>

namespace quarn {
namespace {

class ClientDialogTest : public test::DialogsTest {
protected:
    void fill(NewClientDialog& dialog, const QString& email, const QDate& birthday = QDate(1980, 6, 15)) {
        text(dialog, "firstName")->setText(QStringLiteral("Ann"));
        text(dialog, "lastName")->setText(QStringLiteral("Smith"));
        text(dialog, "suffix")->setText(QStringLiteral("Jr."));
        text(dialog, "email")->setText(email);
        text(dialog, "phone")->setText(QStringLiteral("555-0100"));
        birthdayField(dialog)->setDate(birthday);
        sexBox(dialog)->setCurrentText(QStringLiteral("Female"));
    }
    // These lookups go by object name and return null when the dialog has no such child, so a
    // renamed widget breaks every test that uses it.
    static QLineEdit* text(QWidget& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }
    static QDateEdit* birthdayField(QWidget& dialog) { return dialog.findChild<QDateEdit*>("birthday"); }
    static QComboBox* sexBox(QWidget& dialog) { return dialog.findChild<QComboBox*>("sex"); }
    // Clicks by visible text. dialogButton records a test failure and returns null when no button
    // carries that text.
    static void save(QWidget& dialog) { test::dialogButton(&dialog, QStringLiteral("Save"))->click(); }

    // A stored client "ann@example.com" with a birthday.
    std::unique_ptr<UserClient> storedClient(const QString& folderName = QStringLiteral("ann@example.com")) {
        // store() makes the folder root+folderName first. The returned object keeps that file
        // name, so a dialog editing it acts on this folder.
        auto client = std::make_unique<UserClient>();
        client->firstName = QStringLiteral("Ann");
        client->email = folderName;
        client->gender = 1;
        client->birthday = QDate(1980, 6, 15);
        store(*client, path(folderName), "info.client");
        return client;
    }

    // The record of the client that fill() describes.
    static QString annRecord(const char* genderLine = "\t<gender>Female</gender>",
                             const char* birthdayLine = "\t<birthday>1980-06-15</birthday>") {
        // Each line gets CR LF from recordText. The riding style, flexibility and empty goals,
        // injuries and training lines are never set by fill(), so they show what the dialog writes
        // when those fields are left alone. Tests pass other gender or birthday lines, such as an
        // <age> line in place of the birthday.
        return test::recordText({"<cyclist>", "\t<lastname>Smith</lastname>", "\t<firstname>Ann</firstname>",
                                 "\t<suffix>Jr.</suffix>", "\t<phone>555-0100</phone>",
                                 "\t<e-mail>ann@example.com</e-mail>", genderLine, birthdayLine,
                                 "\t<ridingstyle>Elite</ridingstyle>", "\t<goals></goals>", "\t<injuries></injuries>",
                                 "\t<training></training>", "\t<flexibility>High</flexibility>", "</cyclist>"});
    }
};

TEST_F(ClientDialogTest, CreateMakesTheClientFolderAndRecord) {
    // An empty first argument and a null client put the dialog in create mode.
    NewClientDialog dialog({}, nullptr);
    std::vector<UserClient*> created;
    QObject::connect(&dialog, &NewClientDialog::sigClientCreated, [&](UserClient* c) { created.push_back(c); });
    // An untouched new-client form shows this default date and the "Unspecified" sex.
    EXPECT_EQ(birthdayField(dialog)->date(), QDate(2000, 1, 1));
    EXPECT_EQ(sexBox(dialog)->currentText(), QStringLiteral("Unspecified"));
    fill(dialog, QStringLiteral("ann@example.com"));
    save(dialog);

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(created.size(), 1u);
    // The receiver owns the emitted client, so the test takes it into a unique_ptr to delete it.
    std::unique_ptr<UserClient> client(created.at(0));
    ASSERT_NE(client, nullptr);
    // The record sits at <root><email>/info.client, and that folder is the only one under the
    // root.
    EXPECT_EQ(filePath(*client), path(QStringLiteral("ann@example.com/info.client")));
    EXPECT_EQ(test::folderNames(root), QStringList{QStringLiteral("ann@example.com")});
    EXPECT_EQ(test::fileText(filePath(*client)), annRecord());
    // Personal data: the data root and the client's folder are the owner's alone, and so is the record.
    for (const QString& folder : {root, path(QStringLiteral("ann@example.com"))}) {
        // The expected folder mode is owner read, write and search only, and the record's mode is
        // owner read and write only. The User flags appear too because the test process owns these
        // paths.
        EXPECT_EQ(QFile::permissions(folder), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                                                  QFile::WriteUser | QFile::ExeUser)
            << folder.toStdString();
    }
    EXPECT_EQ(QFile::permissions(filePath(*client)),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

TEST_F(ClientDialogTest, RefusalsWriteNothing) {
    storedClient(QStringLiteral("Taken@Example.com"));
    const QDate today = now.date();
    struct Case {
        const char* label;
        QString email;
        QDate birthday;
        QString title;
    };
    // The first case also carries tomorrow's birthday yet expects only "Duplicate Client". So the
    // duplicate check runs before the birthday check, a refusal shows a single box, and the e-mail
    // comparison ignores letter case. The other cases use today, which BirthdayOfTodayIsAccepted
    // shows is allowed, so each of those refusals comes from the e-mail alone.
    const Case cases[] = {
        {"duplicate in other case", QStringLiteral("taken@EXAMPLE.com"), today.addDays(1),
         QStringLiteral("Duplicate Client")},
        {"birthday tomorrow", QStringLiteral("new@example.com"), today.addDays(1),
         QStringLiteral("Birthday is set in the future")},
        {"empty e-mail", QString(), today, QStringLiteral("No email")},
        {"slash", QStringLiteral("a/b"), today, QStringLiteral("Invalid Filename")},
        {"dot dot", QStringLiteral(".."), today, QStringLiteral("Invalid Filename")},
        {"dot", QStringLiteral("."), today, QStringLiteral("Invalid Filename")},
        {"control character", QStringLiteral("a\x01"), today, QStringLiteral("Invalid Filename")},
        {"trailing blank", QStringLiteral("ann@example.com "), today, QStringLiteral("Invalid Filename")},
    };
    for (const Case& c : cases) {
        // Cleared per case so that boxTitles() holds only this save's boxes.
        boxes.clear();
        NewClientDialog dialog({}, nullptr);
        std::vector<UserClient*> created;
        QObject::connect(&dialog, &NewClientDialog::sigClientCreated,
                         [&](UserClient* made) { created.push_back(made); });
        fill(dialog, c.email, c.birthday);
        save(dialog);
        EXPECT_EQ(boxTitles(), QStringList{c.title}) << c.label;
        EXPECT_EQ(created.size(), 0u) << c.label;
        // A refused save leaves the dialog not Accepted, so the user can correct the field and
        // save again.
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.label;
        EXPECT_EQ(test::folderNames(root), QStringList{QStringLiteral("Taken@Example.com")}) << c.label;
    }
    // The full text of the invalid-filename box is checked once, for a slash in the middle of the
    // name.
    boxes.clear();
    NewClientDialog slash({}, nullptr);
    fill(slash, QStringLiteral("x/y"));
    save(slash);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, test::invalidFileNameText);
}

TEST_F(ClientDialogTest, BirthdayOfTodayIsAccepted) {
    NewClientDialog dialog({}, nullptr);
    std::unique_ptr<UserClient> created;  // the new record belongs to the receiver
    // reset() takes ownership of the emitted record so it is deleted when the test ends.
    QObject::connect(&dialog, &NewClientDialog::sigClientCreated, [&](UserClient* c) { created.reset(c); });
    // A birthday equal to the pinned clock's date sits on the boundary. "Birthday is set in the
    // future" is shown only for later dates.
    fill(dialog, QStringLiteral("ann@example.com"), now.date());
    save(dialog);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->birthday, now.date());
}

TEST_F(ClientDialogTest, EditChangingOnlyTheLetterCaseRenamesTheFolder) {
    auto client = storedClient();
    // A file inside the folder tells a rename, which keeps it, apart from a freshly made folder,
    // which would not have it.
    std::ofstream((root + QStringLiteral("ann@example.com/kept.txt")).toStdString()) << "bike data";
    // Passing the stored client puts the dialog in edit mode, with its fields filled from that
    // client.
    NewClientDialog dialog({}, client.get());
    std::vector<UserClient*> created;
    QObject::connect(&dialog, &NewClientDialog::sigClientCreated, [&](UserClient* c) { created.push_back(c); });
    EXPECT_EQ(text(dialog, "email")->text(), QStringLiteral("ann@example.com"));
    EXPECT_EQ(sexBox(dialog)->currentText(), QStringLiteral("Female"));
    // Only letter case differs from the stored name. Since the duplicate check ignores case, it
    // must not count the client's own folder as a duplicate.
    text(dialog, "email")->setText(QStringLiteral("Ann@Example.com"));
    save(dialog);

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // An edit updates the passed client in place and emits no sigClientCreated.
    EXPECT_EQ(created.size(), 0u);
    EXPECT_EQ(test::folderNames(root), QStringList{QStringLiteral("Ann@Example.com")});
    EXPECT_EQ(filePath(*client), path(QStringLiteral("Ann@Example.com/info.client")));
    EXPECT_EQ(client->email, QStringLiteral("Ann@Example.com"));
    EXPECT_TRUE(test::fileText(filePath(*client)).contains(QStringLiteral("<e-mail>Ann@Example.com</e-mail>")));
    EXPECT_EQ(test::fileText(path(QStringLiteral("Ann@Example.com/kept.txt"))), QStringLiteral("bike data"));
}

TEST_F(ClientDialogTest, EditKeepsAnUnknownGenderAndAStoredAge) {
    UserClient client;
    client.email = QStringLiteral("ann@example.com");
    client.firstName = QStringLiteral("Ann");
    client.lastName = QStringLiteral("Smith");
    client.suffix = QStringLiteral("Jr.");
    client.phone = QStringLiteral("555-0100");
    // Sets a gender that the sex box shows as "Unspecified" but that is written back as "-".
    client.gender = UserClient::genderIndex(QStringLiteral("-"));
    // With no birthday, the record keeps a stored age instead.
    client.storedAge = 41;
    store(client, path(QStringLiteral("ann@example.com")), "info.client");

    NewClientDialog dialog({}, &client);
    EXPECT_EQ(sexBox(dialog)->currentText(), QStringLiteral("Unspecified"));
    // The date field falls back to the default date because the client has no valid birthday.
    EXPECT_EQ(birthdayField(dialog)->date(), QDate(2000, 1, 1));
    // Saving without touching the date must not turn that default into a birthday. The birthday
    // stays invalid, and the record writes the <age> line where the birthday would go.
    save(dialog);
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(client.birthday.isValid());
    EXPECT_EQ(test::fileText(filePath(client)), annRecord("\t<gender>-</gender>", "\t<age>41</age>"));

    // Touching the date makes it the birthday.
    NewClientDialog again({}, &client);
    birthdayField(again)->setDate(QDate(1985, 3, 2));
    save(again);
    EXPECT_EQ(client.birthday, QDate(1985, 3, 2));
    // Once a birthday is set, the <age> line is gone and the birthday line takes its place.
    EXPECT_EQ(test::fileText(filePath(client)), annRecord("\t<gender>-</gender>", "\t<birthday>1985-03-02</birthday>"));
}

TEST_F(ClientDialogTest, FailedWriteOfANewClientLeavesNoFolderAndAllowsARetry) {
    NewClientDialog dialog({}, nullptr);
    std::vector<UserClient*> created;
    QObject::connect(&dialog, &NewClientDialog::sigClientCreated, [&](UserClient* c) { created.push_back(c); });
    fill(dialog, QStringLiteral("ann@example.com"));
    {
        // While this object lives, every file write fails. The limit is restored when the block
        // ends, so the retry below writes normally.
        test::FileWritesFail failing;
        save(dialog);
    }
    EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("File Write Error")});
    EXPECT_EQ(boxes.at(0).text,
              test::fileWriteErrorText(path(QStringLiteral("ann@example.com/info.client")), "File too large"));
    EXPECT_EQ(created.size(), 0u);
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The folder made for the record is removed again after the write fails, which is why the
    // retry is not refused as a duplicate.
    EXPECT_TRUE(test::folderNames(root).isEmpty());

    boxes.clear();
    // Same dialog and same fields: a second Save after the failure succeeds and emits exactly one
    // client.
    save(dialog);
    EXPECT_TRUE(boxes.empty());
    ASSERT_EQ(created.size(), 1u);
    std::unique_ptr<UserClient> client(created.at(0));
    EXPECT_EQ(test::fileText(path(QStringLiteral("ann@example.com/info.client"))), annRecord());
}

TEST_F(ClientDialogTest, FailedMoveOrWriteKeepsTheStoredClient) {
    auto client = storedClient();
    // The record text before both edits, compared byte for byte at the end.
    const QString before = test::fileText(filePath(*client));
    // A plain file holds the new name, so the folder can't move there.
    std::ofstream((root + QStringLiteral("new@example.com")).toStdString()) << "in the way";
    {
        NewClientDialog dialog({}, client.get());
        text(dialog, "email")->setText(QStringLiteral("new@example.com"));
        text(dialog, "firstName")->setText(QStringLiteral("Changed"));
        // The rename onto a name already held by a plain file fails, and the box text ends with
        // the move error naming the old folder.
        save(dialog);
        EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("File Write Error")});
        EXPECT_TRUE(boxes.at(0).text.endsWith(
            QStringLiteral("\nCould not move \"%1\": File exists").arg(path(QStringLiteral("ann@example.com")))))
            << boxes.at(0).text.toStdString();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // The folder moves, then the write fails: the folder comes back.
    boxes.clear();
    {
        NewClientDialog dialog({}, client.get());
        text(dialog, "email")->setText(QStringLiteral("other@example.com"));
        text(dialog, "firstName")->setText(QStringLiteral("Changed"));
        test::FileWritesFail failing;
        save(dialog);
        EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("File Write Error")});
        EXPECT_EQ(boxes.at(0).text,
                  test::fileWriteErrorText(path(QStringLiteral("other@example.com/info.client")), "File too large"));
    }
    // After both failures the folder is back under its old name. The client object keeps its old
    // e-mail, first name and file name, although the dialogs had changed those fields.
    EXPECT_EQ(test::folderNames(root), QStringList{QStringLiteral("ann@example.com")});
    EXPECT_EQ(filePath(*client), path(QStringLiteral("ann@example.com/info.client")));
    EXPECT_EQ(client->email, QStringLiteral("ann@example.com"));
    EXPECT_EQ(client->firstName, QStringLiteral("Ann"));
    EXPECT_EQ(test::fileText(filePath(*client)), before);
}

TEST_F(ClientDialogTest, EditOfTheActiveSessionsClientWarnsAndClosesTheSession) {
    auto client = storedClient();
    // The session is made active before the dialog exists, because the warning is shown while the
    // dialog is being constructed.
    Session session(nullptr, client.get());
    GlobalData::instance()->activeSession = &session;

    NewClientDialog dialog({}, client.get());
    // The box appears during construction, before any click.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, QStringLiteral("Warning"));
    // The text is compared exactly, including the run of 55 blanks between the two sentences.
    EXPECT_EQ(boxes[0].text, QStringLiteral("Editing certain fields in an active session object may require that "
                                            "the active session be closed.  If") +
                                 QString(55, QLatin1Char(' ')) +
                                 QStringLiteral("that is the case, you will be prompted before discarding any "
                                                "unsaved data."));
    // With the answerer returning Ok, saving shows no further box and clears the global active
    // session.
    save(dialog);
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(GlobalData::instance()->activeSession, nullptr);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(ClientDialogTest, CancelChangesNothing) {
    auto client = storedClient();
    const QString before = test::fileText(filePath(*client));
    NewClientDialog dialog({}, client.get());
    text(dialog, "email")->setText(QStringLiteral("new@example.com"));
    // Shown first, so that the hidden state after Cancel proves the dialog closed.
    dialog.show();
    // The e-mail was changed before Cancel, so any write or rename done on cancel would show up in
    // the checks below.
    test::dialogButton(&dialog, QStringLiteral("Cancel"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(test::folderNames(root), QStringList{QStringLiteral("ann@example.com")});
    EXPECT_EQ(test::fileText(filePath(*client)), before);
    EXPECT_EQ(client->email, QStringLiteral("ann@example.com"));
}

}  // namespace
}  // namespace quarn
