// A fitter without the current-format flag opens a new session on the legacy
// assessment page, which starts from the seeded template; an evaluation and a
// goal are saved into the session's "info.assessment" and are shown again after
// a restart.

#include "assessment/assessment_activity_data.h"
#include "core/records/record_io.h"
#include "tests/e2e/reader_program_fixture.h"

#include <gtest/gtest.h>
#include <QDate>

#include <iostream>

#include <memory>
#include <optional>
#include <vector>

namespace {

using quarn::test::Accessible;
using quarn::test::named;
using quarn::test::typeInto;
using quarn::test::until;

class LegacyAssessmentProgramTest : public quarn::test::ReaderProgramTest {
protected:
    void SetUp() override {
        ReaderProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setProgramVariable("QUARN_SERIAL_PORTS", QString());  // no tracker: the page needs none
    }

    // The text that the edit named `name` holds, once it shows.
    QString editText(const QString& name) {
        const std::optional<Accessible> edit = reader->waitFor(named("text", name), stepMs);
        return edit ? reader->textOf(*edit) : QStringLiteral("<no edit %1>").arg(name);
    }
};

TEST_F(LegacyAssessmentProgramTest, EvaluationAndGoalAreSavedAndShownAfterARestart) {
    ASSERT_TRUE(reader->hearFocus());
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());
    std::optional<QString> mainWindow = logInAlone();
    ASSERT_TRUE(mainWindow) << program.readAll().constData() << log().toStdString();
    ASSERT_TRUE(file("default.assessment").contains("<title>Hamstring Flexibility</title>")) << "no seeded template";

    const QString client = QStringLiteral("ann@example.com/");
    const QString bikeFrame = client + "Alpha_Beta_" + QString::number(QDate::currentDate().year()) + "_56_Road/";
    const QString session = bikeFrame + "Assessment fit/";
    ASSERT_TRUE(createRecord(*mainWindow, "New Client", {"Ann", "+Tab", "Smith", "+Tab", "+Tab", "ann@example.com"},
                             client + "info.client"))
        << screen();
    ASSERT_TRUE(createRecord(*mainWindow, "New Bike Frame",
                             {"+Tab", "+Tab", "Alpha", "+Tab", "Beta", "+Tab", "+Tab", "56"}, bikeFrame + "info.bike"))
        << screen();
    ASSERT_TRUE(createRecord(*mainWindow, "New Session", {"Assessment fit"}, session + "info.session")) << screen();

    // The new session opens on the template's rows, nothing evaluated yet.
    ASSERT_TRUE(reader->waitFor(named("label", "Left Foot"), stepMs)) << screen();
    ASSERT_TRUE(clickOn(named("combo box", "Hamstring Flexibility"))) << screen();
    ASSERT_TRUE(clickOn(named("list item", "Fair"))) << screen();
    ASSERT_TRUE(until([&] { return reader->nameAfter("Hamstring Flexibility") == "Fair"; }, stepMs)) << screen();
    ASSERT_TRUE(clickOn(named("text", "Goals"))) << screen();
    typeInto(*mainWindow, {"Climb better"});
    ASSERT_TRUE(until([&] { return editText("Goals") == "Climb better"; }, stepMs)) << screen();
    const std::size_t toldBeforeSave = reader->focusTold().size();
    ASSERT_TRUE(clickOn([](const Accessible& w) { return w.role == "push button" && w.name == "Save" && w.enabled; }))
        << screen();
    ASSERT_TRUE(reader->waitFor(named("push button", "Saved"), stepMs)) << screen();
    // Save shuts itself: the focus goes on to a control of the page, which a
    // screen reader is told of last.
    const ::testing::AssertionResult toldAfterSave = toldOfTheFocusLast(toldBeforeSave);
    EXPECT_TRUE(toldAfterSave);
    std::cout << "After Save, " << toldAfterSave.message() << std::endl;

    const QString saved = dataRoot() + session + "info.assessment";
    const auto stored = [&] {
        auto record = std::make_unique<quarn::AssessmentActivityData>();
        record->set_file_name(quarn::toString8(saved));
        EXPECT_TRUE(record->read_file().is_okay());
        return record;
    };
    {
        const auto record = stored();
        ASSERT_FALSE(record->exercises.empty());
        EXPECT_EQ(record->exercises[0]->currentAssessment, "Fair");
        EXPECT_EQ(record->goals, "Climb better");
    }
    EXPECT_FALSE(file("default.assessment").contains("Climb better"));

    // After a restart the session shows what was saved.
    quarn::test::XWindows x;
    ASSERT_TRUE(x.ok());
    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    ASSERT_NO_FATAL_FAILURE(start());
    mainWindow = logInAlone();
    ASSERT_TRUE(mainWindow) << log().toStdString();
    ASSERT_TRUE(clickOn(named("list item", "Smith, Ann"))) << screen();
    std::vector<QRect> chosen;
    ASSERT_TRUE(clickNewRecordButton(chosen)) << "no bike frame\n" << screen();
    ASSERT_TRUE(clickNewRecordButton(chosen)) << "no session\n" << screen();
    ASSERT_TRUE(reader->waitFor(named("label", "Left Foot"), stepMs)) << screen();
    EXPECT_EQ(reader->nameAfter("Hamstring Flexibility"), "Fair") << screen();
    EXPECT_EQ(editText("Goals"), "Climb better");
    const auto record = stored();
    ASSERT_FALSE(record->exercises.empty());
    EXPECT_EQ(record->exercises[0]->currentAssessment, "Fair");
    EXPECT_EQ(record->goals, "Climb better");
}

}  // namespace
