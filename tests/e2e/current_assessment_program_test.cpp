// A session that holds a current-format assessment opens on it: the fitter sees
// the stored texts, adds to one, pages through to the last page choosing on the
// way, and after a restart finds everything again, in the file and on screen.
// A picture of the tab is kept for the README's tour (in QUARN_TOUR_FOLDER when set).

#include "assessment/pelk_assessment.h"
#include "core/records/record_io.h"
#include "tests/e2e/reader_program_fixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

using quarn::test::Accessible;
using quarn::test::named;
using quarn::test::typeInto;
using quarn::test::until;

class CurrentAssessmentProgramTest : public quarn::test::ReaderProgramTest {
protected:
    void SetUp() override {
        ReaderProgramTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setProgramVariable("QUARN_SERIAL_PORTS", QString());  // no tracker: the page needs none
    }

    QString sessionFolder() const { return dataRoot() + "ann@example.com/Alpha_Beta_2016_56_Road/Assessment fit/"; }

    void writeRecord(const QString& path, const QByteArray& text) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A client, a bike frame and a session whose assessment `stored` holds.
    void writeSession(quarn::PelkAssessmentRecord& stored) {
        const QString client = dataRoot() + "ann@example.com/";
        writeRecord(client + "info.client",
                    "<cyclist>\r\n\t<lastname>Smith</lastname>\r\n\t<firstname>Ann</firstname>\r\n"
                    "\t<e-mail>ann@example.com</e-mail>\r\n</cyclist>\r\n");
        writeRecord(client + "Alpha_Beta_2016_56_Road/info.bike",
                    "<bike>\r\n\t<make>Alpha</make>\r\n\t<model>Beta</model>\r\n\t<year>2016</year>\r\n"
                    "\t<size>56</size>\r\n\t<class>Road</class>\r\n\t<isFitBike>false</isFitBike>\r\n</bike>\r\n");
        writeRecord(sessionFolder() + "info.session",
                    "<session>\r\n\t<title>Assessment fit</title>\r\n"
                    "\t<startTime>2026-06-15T09:30:00</startTime>\r\n</session>\r\n");
        stored.set_file_name(quarn::toString8(sessionFolder() + "pelk.assessment"));
        ASSERT_TRUE(stored.write_file().is_okay());
    }

    // Logs in, opens the session and waits for its assessment; the main window.
    std::optional<QString> openSession() {
        const std::optional<QString> mainWindow = logIn();
        if (!mainWindow || !aloneOnScreen(*mainWindow)) return std::nullopt;
        std::vector<QRect> chosen;
        if (!clickOn(named("list item", "Smith, Ann")) || !clickNewRecordButton(chosen) || !clickNewRecordButton(chosen))
            return std::nullopt;
        if (!reader->waitFor(named("combo box", "Injury History"), stepMs)) return std::nullopt;
        return mainWindow;
    }

    QString editText(const QString& name) {
        const std::optional<Accessible> edit = reader->waitFor(named("text", name), stepMs);
        return edit ? reader->textOf(*edit) : QStringLiteral("<no edit %1>").arg(name);
    }

    // What the file holds, as bytes; and what `expected` writes.
    QByteArray stored() const { return bytesAt(sessionFolder() + "pelk.assessment"); }
    QByteArray written(quarn::PelkAssessmentRecord& expected) {
        expected.set_file_name(quarn::toString8(QString::fromStdString(scratch().string()) + "/expected.assessment"));
        EXPECT_TRUE(expected.write_file().is_okay());
        return bytesAt(QString::fromStdString(scratch().string()) + "/expected.assessment");
    }

    static QByteArray bytesAt(const QString& path) {
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("<missing>");
    }

    // Keeps a picture of the main window for the README's tour.
    void keepPicture(const QString& mainWindow) {
        quarn::test::XWindows x;
        ASSERT_TRUE(x.ok());
        const QImage picture = x.settledGrab(x.geometry(static_cast<xcb_window_t>(mainWindow.toULong())), waitMs);
        ASSERT_FALSE(picture.isNull());
        const QString folder = qEnvironmentVariableIsSet("QUARN_TOUR_FOLDER") ? qEnvironmentVariable("QUARN_TOUR_FOLDER")
                                                                              : QString::fromStdString(scratch().string());
        const QString name = folder + "/tour-assessment.png";
        EXPECT_TRUE(picture.scaledToWidth(1280, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_Indexed8)
                        .save(name))
            << name.toStdString();
    }
};

// Sets the value stored under `key` on the page whose element is `page`.
void set(quarn::PelkAssessmentRecord& record, const QString& page, const QString& key, const QString& text) {
    const auto& pages = quarn::assessmentPages();
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (pages[p]->key == page) record.values[p][pages[p]->valueIndex(key)] = text;
    }
}

TEST_F(CurrentAssessmentProgramTest, StoredTextsShowAndWhatTheFitterAddsSurvivesARestart) {
    quarn::PelkAssessmentRecord expected;
    set(expected, "injuryHistory", "neck", "stiff");
    set(expected, "qAngle", "notes", "from the last fit");
    ASSERT_NO_FATAL_FAILURE(writeSession(expected));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(setAdministratorPassword());
    std::optional<QString> mainWindow = openSession();
    ASSERT_TRUE(mainWindow) << screen() << log().toStdString();

    // The stored texts show, each field under its label's name.
    EXPECT_EQ(editText("Neck"), "stiff");
    ASSERT_TRUE(clickOn(named("text", "Neck"))) << screen();
    typeInto(*mainWindow, {"+End", " neck"});
    ASSERT_TRUE(until([&] { return editText("Neck") == "stiff neck"; }, stepMs)) << screen();
    set(expected, "injuryHistory", "neck", "stiff neck");

    // Next through every page to the last, choosing on three of them.
    const struct {
        const char* page;
        const char* button;
        const char* key;
        const char* value;
    } choices[] = {
        {"Experience", "Notes and Evaluation: Serious", "ridingStyle", "Serious"},
        {"Kneeling Forefoot Angulation", "Left Forefoot: Varus", "leftEval", "Varus"},
        {"Core Strength", "Core Limitations: Mild", "eval1", "Mild"},
    };
    const auto& pages = quarn::assessmentPages();
    for (std::size_t p = 1; p < pages.size(); ++p) {
        // Two clicks on one spot in quick succession would be a double click.
        quarn::test::xdotool({"mousemove_relative", "--sync", "0", "-40"});
        ASSERT_TRUE(clickOn([](const Accessible& w) { return w.role == "push button" && w.name == "Next" && w.enabled; }))
            << screen();
        ASSERT_TRUE(reader->waitFor(named("combo box", pages[p]->title), stepMs)) << screen();
        for (const auto& choice : choices) {
            if (pages[p]->title != choice.page) continue;
            ASSERT_TRUE(clickOn(named("check box", choice.button))) << screen();
            set(expected, pages[p]->key, choice.key, choice.value);
            if (pages[p]->key == "kneelingForefoot") {
                ASSERT_NO_FATAL_FAILURE(keepPicture(*mainWindow));
            }
        }
    }
    EXPECT_EQ(pages.back()->title, "Q-Angle");
    EXPECT_TRUE(reader->waitFor([](const Accessible& w) { return w.role == "push button" && w.name == "Next" && !w.enabled; },
                                stepMs))
        << screen();
    const QByteArray bytes = written(expected);
    EXPECT_TRUE(until([&] { return stored() == bytes; }, stepMs)) << stored().constData();

    // After a restart the texts show again, and the choices were read: the next
    // save, written from the pages, still holds them.
    quarn::test::XWindows x;
    ASSERT_TRUE(x.ok());
    x.requestClose(static_cast<xcb_window_t>(mainWindow->toULong()));
    ASSERT_TRUE(program.waitForFinished(waitMs)) << program.readAll().constData();
    ASSERT_NO_FATAL_FAILURE(start());
    mainWindow = openSession();
    ASSERT_TRUE(mainWindow) << screen() << log().toStdString();
    EXPECT_EQ(editText("Neck"), "stiff neck");
    ASSERT_TRUE(clickOn(named("text", "Neck"))) << screen();
    typeInto(*mainWindow, {"+End", "!"});
    set(expected, "injuryHistory", "neck", "stiff neck!");
    const QByteArray afterRestart = written(expected);
    EXPECT_TRUE(until([&] { return stored() == afterRestart; }, stepMs)) << stored().constData();
}

}  // namespace
