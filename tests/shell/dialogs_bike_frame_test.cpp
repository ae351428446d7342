/*
 * Tests the dialog that creates and edits a client's bike frames, against one client stored in the
 * test's data tree. The fixture fills the dialog's named fields, presses Save and collects the
 * frames emitted through sigBikeFrameCreated. The tests then check the folder made from the
 * fields, the exact record written, the message boxes, and that refused or failed saves leave the
 * folders as they were. A dialog made with a client creates a frame, while one made with a frame
 * edits it and emits nothing; a frame the active session uses is warned about when its dialog
 * opens.
 */
#include "shell/new_bike_frame_dialog.h"
#include "tests/shell/dialogs_fixture.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <fstream>
#include <memory>
#include <vector>

namespace quarn {
namespace {

class BikeFrameDialogTest : public test::DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        client.email = QStringLiteral("ann@example.com");
        clientFolder = path(QStringLiteral("ann@example.com"));
        // Every test starts with the client's info.client in its own folder, which is where the
        // frame folders are made.
        store(client, clientFolder, "info.client");
    }

    // Fields are found by object name, so the tests rely on make, model, year, size, type and
    // fitBike.
    static QLineEdit* text(QWidget& dialog, const char* name) { return dialog.findChild<QLineEdit*>(name); }
    static QComboBox* box(QWidget& dialog, const char* name) { return dialog.findChild<QComboBox*>(name); }
    // Save is pressed through the dialog's own button, as a user would press it.
    static void save(QWidget& dialog) { test::dialogButton(&dialog, QStringLiteral("Save"))->click(); }

    void fill(NewBikeFrameDialog& dialog, const QString& make, const QString& model, const QString& year,
              const QString& size, const QString& type) {
        text(dialog, "make")->setText(make);
        text(dialog, "model")->setText(model);
        box(dialog, "year")->setCurrentText(year);
        text(dialog, "size")->setText(size);
        box(dialog, "type")->setCurrentText(type);
    }

    // Creates a frame through the dialog; null (and a failed test) when none was created.
    std::unique_ptr<BikeFrame> create(const QString& make, const QString& model, const QString& year,
                                      const QString& size, const QString& type) {
        NewBikeFrameDialog dialog(&client, nullptr);
        std::vector<BikeFrame*> created;
        QObject::connect(&dialog, &NewBikeFrameDialog::sigBikeFrameCreated,
                         [&](BikeFrame* frame) { created.push_back(frame); });
        fill(dialog, make, model, year, size, type);
        save(dialog);
        // The signal must fire exactly once when the dialog accepts, and never when it refuses.
        EXPECT_EQ(created.size(), dialog.result() == QDialog::Accepted ? 1u : 0u);
        // The returned pointer takes ownership of the emitted frame.
        return std::unique_ptr<BikeFrame>(created.empty() ? nullptr : created.front());
    }

    // A stored frame of the client in the folder `name`.
    std::unique_ptr<BikeFrame> storedFrame(const QString& name, int year) {
        // Always Alpha, Beta, 56 and Time Trial with the given year, written to the named folder
        // whatever its name, so tests can pick a folder that does not match the fields.
        auto frame = std::make_unique<BikeFrame>(&client);
        frame->setMake(QStringLiteral("Alpha"));
        frame->setModel(QStringLiteral("Beta"));
        frame->setYear(year);
        frame->setSize(QStringLiteral("56"));
        frame->setFrameClass(BikeFrame::classIndex(QStringLiteral("Time Trial")));
        store(*frame, clientFolder + QLatin1Char('/') + name, "info.bike");
        return frame;
    }

    UserClient client;
    QString clientFolder;
};

TEST_F(BikeFrameDialogTest, OffersTheBikeClassesAndTheYearsNewestFirst) {
    NewBikeFrameDialog dialog(&client, nullptr);
    QComboBox* type = box(dialog, "type");
    ASSERT_EQ(type->count(), 4);
    EXPECT_EQ(type->itemText(0), QStringLiteral("Road"));
    EXPECT_EQ(type->itemText(3), QStringLiteral("Triathlon"));
    EXPECT_EQ(type->currentIndex(), 0);
    QComboBox* year = box(dialog, "year");
    // The list runs from 2027 down to 1818, which is 2027-1818+1 = 210 entries, with 2026 selected
    // instead of the first entry.
    EXPECT_EQ(year->itemText(0), QStringLiteral("2027"));
    EXPECT_EQ(year->currentText(), QStringLiteral("2026"));
    EXPECT_EQ(year->itemText(year->count() - 1), QStringLiteral("1818"));
    EXPECT_EQ(year->count(), 2027 - 1818 + 1);
    // New frames start as not fit bikes.
    EXPECT_FALSE(dialog.findChild<QCheckBox*>("fitBike")->isChecked());
}

TEST_F(BikeFrameDialogTest, AScreenReaderChoosesTheTypeAndTheYearFromTheirLists) {
    NewBikeFrameDialog dialog(&client, nullptr);
    dialog.show();
    for (const char* name : {"type", "year"}) {
        SCOPED_TRACE(name);
        QComboBox* list = box(dialog, name);
        // A reader picks an item of the closed list by its toggle action.
        QAccessibleTableInterface* items = QAccessible::queryAccessibleInterface(list)->child(0)->tableInterface();
        ASSERT_NE(items, nullptr);
        QAccessibleInterface* third = items->cellAt(2, 0);
        ASSERT_NE(third, nullptr);
        ASSERT_NE(third->actionInterface(), nullptr);
        third->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        EXPECT_EQ(list->currentIndex(), 2);
    }
}

TEST_F(BikeFrameDialogTest, FolderNamesJoinTheFieldsWithUnderscores) {
    struct Case {
        QString make, model, year, size, type, folder;
    };
    const Case cases[] = {
        {"Alpha", "Beta", "2016", "56", "Road", "Alpha_Beta_2016_56_Road"},
        {"", "", "2026", "", "Road", "__2026__Road"},
        {"Mère", "x.y", "1818", "L", "Mtn Bike", "Mère_x.y_1818_L_Mtn Bike"},
    };
    for (const Case& c : cases) {
        auto frame = create(c.make, c.model, c.year, c.size, c.type);
        ASSERT_NE(frame, nullptr) << c.folder.toStdString();
        EXPECT_EQ(filePath(*frame), clientFolder + QLatin1Char('/') + c.folder + QStringLiteral("/info.bike"));
        // A created frame belongs to the dialog's client.
        EXPECT_EQ(frame->owner(), &client);
        EXPECT_TRUE(QFileInfo::exists(filePath(*frame))) << c.folder.toStdString();
    }
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BikeFrameDialogTest, CreateWritesTheExactRecord) {
    NewBikeFrameDialog dialog(&client, nullptr);
    std::vector<BikeFrame*> created;
    QObject::connect(&dialog, &NewBikeFrameDialog::sigBikeFrameCreated, [&](BikeFrame* f) { created.push_back(f); });
    fill(dialog, QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("2016"), QStringLiteral("56"),
         QStringLiteral("Triathlon"));
    dialog.findChild<QCheckBox*>("fitBike")->setChecked(true);
    save(dialog);
    ASSERT_EQ(created.size(), 1u);
    std::unique_ptr<BikeFrame> frame(created[0]);
    // The exact record, with its tags in this order and tab-indented, so any change in the order
    // or the format fails here.
    EXPECT_EQ(test::fileText(clientFolder + QStringLiteral("/Alpha_Beta_2016_56_Triathlon/info.bike")),
              test::recordText({"<bike>", "\t<make>Alpha</make>", "\t<model>Beta</model>", "\t<year>2016</year>",
                                "\t<size>56</size>", "\t<class>Triathlon</class>", "\t<isFitBike>true</isFitBike>",
                                "</bike>"}));
}

TEST_F(BikeFrameDialogTest, RefusalsWriteNothing) {
    // The stored Alpha_Beta_2016_56_Road folder is the only folder before each case, and it must
    // stay the only one afterwards.
    storedFrame(QStringLiteral("Alpha_Beta_2016_56_Road"), 2016);
    struct Case {
        const char* label;
        QString make;
        QString title;
    };
    const Case cases[] = {
        {"duplicate in other case", QStringLiteral("ALPHA"), QStringLiteral("Duplicate Bike Frame")},
        {"slash", QStringLiteral("Al/pha"), QStringLiteral("Invalid Filename")},
        {"colon", QStringLiteral("Al:pha"), QStringLiteral("Invalid Filename")},
        {"leading blank", QStringLiteral(" Alpha"), QStringLiteral("Invalid Filename")},
        {"control character", QStringLiteral("Al\npha"), QStringLiteral("Invalid Filename")},
    };
    for (const Case& c : cases) {
        // Cleared per case, so each case must raise exactly its own one box.
        boxes.clear();
        EXPECT_EQ(create(c.make, QStringLiteral("Beta"), QStringLiteral("2016"), QStringLiteral("56"),
                         QStringLiteral("Road")),
                  nullptr)
            << c.label;
        EXPECT_EQ(boxTitles(), QStringList{c.title}) << c.label;
        EXPECT_EQ(test::folderNames(clientFolder), QStringList{QStringLiteral("Alpha_Beta_2016_56_Road")}) << c.label;
    }
}

TEST_F(BikeFrameDialogTest, EditOfAYearOutsideTheListStoresYearZeroAndRenames) {
    auto frame = storedFrame(QStringLiteral("Alpha_Beta_0_56_Time Trial"), 0);
    // Made with a frame and no client, so the dialog edits that frame.
    NewBikeFrameDialog dialog(nullptr, frame.get());
    std::vector<BikeFrame*> created;
    QObject::connect(&dialog, &NewBikeFrameDialog::sigBikeFrameCreated, [&](BikeFrame* f) { created.push_back(f); });
    // Year 0 is not in the list, so no year is selected, and the type can't be changed while
    // editing.
    EXPECT_EQ(box(dialog, "year")->currentIndex(), -1);
    EXPECT_EQ(box(dialog, "type")->currentText(), QStringLiteral("Time Trial"));
    EXPECT_FALSE(box(dialog, "type")->isEnabled());
    EXPECT_EQ(text(dialog, "make")->text(), QStringLiteral("Alpha"));
    save(dialog);

    EXPECT_TRUE(boxes.empty());
    // An edit emits no created frame.
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The folder gets an empty year, Alpha_Beta__56_Time Trial, while the record keeps year 0, so
    // the folder is renamed from Alpha_Beta_0_56_Time Trial.
    EXPECT_EQ(test::folderNames(clientFolder), QStringList{QStringLiteral("Alpha_Beta__56_Time Trial")});
    EXPECT_EQ(filePath(*frame), clientFolder + QStringLiteral("/Alpha_Beta__56_Time Trial/info.bike"));
    EXPECT_EQ(frame->year(), 0);
    EXPECT_TRUE(test::fileText(filePath(*frame)).contains(QStringLiteral("<year>0</year>")));
}

TEST_F(BikeFrameDialogTest, EditingOnlyOtherFieldsKeepsTheFolderAndIsNoDuplicate) {
    auto frame = storedFrame(QStringLiteral("Alpha_Beta_2016_56_Time Trial"), 2016);
    NewBikeFrameDialog dialog(nullptr, frame.get());
    dialog.findChild<QCheckBox*>("fitBike")->setChecked(true);
    // Unchanged naming fields give the same folder name, and the frame's own folder does not count
    // as a duplicate.
    save(dialog);
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(frame->isFitBike());
    EXPECT_EQ(test::folderNames(clientFolder), QStringList{QStringLiteral("Alpha_Beta_2016_56_Time Trial")});
    EXPECT_TRUE(test::fileText(filePath(*frame)).contains(QStringLiteral("<isFitBike>true</isFitBike>")));
}

TEST_F(BikeFrameDialogTest, FailedWritesAndMovesLeaveTheDataTreeAsItWas) {
    {
        NewBikeFrameDialog dialog(&client, nullptr);
        fill(dialog, QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("2016"), QStringLiteral("56"),
             QStringLiteral("Road"));
        // File writes fail only while failing is in scope, which is inside this block.
        test::FileWritesFail failing;
        save(dialog);
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("File Write Error")});
    // The failed create leaves no folder behind.
    EXPECT_TRUE(test::folderNames(clientFolder).isEmpty());

    boxes.clear();
    auto frame = storedFrame(QStringLiteral("Alpha_Beta_2016_56_Time Trial"), 2016);
    const QString before = test::fileText(filePath(*frame));
    // A plain file named like the new folder stands in the way of the rename to Gamma.
    std::ofstream((clientFolder + QStringLiteral("/Gamma_Beta_2016_56_Time Trial")).toStdString()) << "in the way";
    NewBikeFrameDialog dialog(nullptr, frame.get());
    text(dialog, "make")->setText(QStringLiteral("Gamma"));
    save(dialog);
    EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("File Write Error")});
    // The frame's make, its path and its file text are all as they were before the failed move.
    EXPECT_EQ(frame->make(), QStringLiteral("Alpha"));
    EXPECT_EQ(filePath(*frame), clientFolder + QStringLiteral("/Alpha_Beta_2016_56_Time Trial/info.bike"));
    EXPECT_EQ(test::fileText(filePath(*frame)), before);
}

TEST_F(BikeFrameDialogTest, EditOfTheActiveSessionsFrameWarnsAtOpening) {
    auto frame = storedFrame(QStringLiteral("Alpha_Beta_2016_56_Time Trial"), 2016);
    Session session(frame.get(), &client);
    GlobalData::instance()->activeSession = &session;
    NewBikeFrameDialog dialog(nullptr, frame.get());
    // The warning comes when the dialog is made, before any Save.
    EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("Warning")});

    // A frame that the session does not use opens without it.
    boxes.clear();
    auto other = storedFrame(QStringLiteral("Other"), 2016);
    NewBikeFrameDialog otherDialog(nullptr, other.get());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(BikeFrameDialogTest, AFrameReadAgainIsStillTheActiveSessionsFrame) {
    auto frame = storedFrame(QStringLiteral("Alpha_Beta_2016_56_Time Trial"), 2016);
    Session session(frame.get(), &client);
    store(session, clientFolder + QStringLiteral("/Alpha_Beta_2016_56_Time Trial/Fit"), "info.session");
    GlobalData::instance()->activeSession = &session;

    // The home screen reads a client's frames again each time the client is chosen.
    BikeFrame readAgain(&client);
    readAgain.set_file_name(frame->file_name());
    ASSERT_TRUE(readAgain.read_file().is_okay());
    NewBikeFrameDialog dialog(nullptr, &readAgain);
    EXPECT_EQ(boxTitles(), QStringList{QStringLiteral("Warning")});
    text(dialog, "make")->setText(QStringLiteral("Gamma"));
    save(dialog);
    // Saving a changed frame of the active session clears activeSession.
    EXPECT_EQ(GlobalData::instance()->activeSession, nullptr);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace quarn
