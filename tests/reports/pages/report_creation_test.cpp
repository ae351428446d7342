// Create Report from the unsaved-data question to the PDF file, with the real
// wkhtmltopdf and pdfmerge; dialogs through the message-box seam and a script for
// the file dialog.
#include "reports/pages/report_creation.h"

#include "assessment/assessment_activity_data.h"
#include "core/records/operator_files.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/shell/login_fixture.h"
#include "tests/support/outside_programs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>

#include <string>
#include <vector>

namespace quarn {
namespace {

class ReportCreationTest : public test::DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        client.firstName = QStringLiteral("Ann");
        sessionFolder = path(QStringLiteral("ann@example.com/Alpha/Morning"));
        store(session, sessionFolder, "info.session");
        GlobalData* global = GlobalData::instance();
        global->activeSession = &session;
        savedAppData = global->appDataFolder;
        global->appDataFolder = scratchPath("appdata/");
        QDir().mkpath(scratchPath("appdata/Scripts/pdfmerge"));
        ASSERT_TRUE(QFile::link(QStringLiteral(QUARN_PDFMERGE), scratchPath("appdata/Scripts/pdfmerge/pdfmerge")));

        fitter.reportTemplateLocation = scratchPath("templates/English_USA");
        fitter.reportPDFLocation = scratchPath("reports/Earlier.pdf");
        fitter.set_file_name(toString8(scratchPath("appdata/fay.operator")));
        QDir().mkpath(fitter.reportTemplateLocation);
        QFile cover(fitter.reportTemplateLocation + "/cover_page.html");
        ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
        cover.write("<html><body><p>Report of ~100;</p></body></html>\n");
        cover.close();

        QDir().mkpath(scratchPath("reports"));
        QFile old(chosen());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(before);

        platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
            boxes.push_back({request.title, request.text});
            progressTexts.push_back(progressText());
            return int(answer);
        });
        contents.assessment = false;
    }
    void TearDown() override {
        GlobalData::instance()->appDataFolder = savedAppData;
        DialogsTest::TearDown();
    }
    // The sleep after a finished report: what the progress window shows then.
    void sleepMs(int) override { progressTexts.push_back(progressText()); }

    QString scratchPath(const QString& name) const { return QString::fromStdString(scratch().string()) + "/" + name; }
    QString chosen() const { return scratchPath("reports/Client report.pdf"); }

    // The text of the progress window; empty when it is not shown.
    static QString progressText() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "progressWindow" && window->isVisible())
                return window->findChild<QLabel*>()->text();
        }
        return {};
    }

    // The file dialog: `file` chosen, or cancelled when empty.
    static void chooseFile(test::ModalScript& script, const QString& file) {
        script.then([file](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle(), "Where would you like to save the report?");
            if (file.isEmpty()) return dialog->reject();
            // The question whether to replace the file is Qt's own, not the program's.
            files->setOption(QFileDialog::DontConfirmOverwrite);
            files->selectFile(file);
            dialog->accept();
        });
    }

    QString workFile(const char* name) const { return GlobalData::instance()->appDataFolder + name; }

    const QByteArray before = QByteArray::fromStdString(test::textPdf({"The report before"}));
    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    QString sessionFolder;
    QString savedAppData;
    ReportContents contents;
    QStringList progressTexts;
};

struct UnsavedCase {
    const char* name;
    QStringList titles;
    QMessageBox::StandardButton answer;
    const char* text;  // the question; empty: none is asked
    bool fileDialog;
};

void PrintTo(const UnsavedCase& c, std::ostream* out) {
    *out << c.name;
}

class UnsavedData : public ReportCreationTest, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(UnsavedData, IsListedAndACancelledQuestionOrFileDialogStartsNothing) {
    const UnsavedCase& c = GetParam();
    answer = c.answer;
    test::ModalScript script;
    if (c.fileDialog) chooseFile(script, {});

    createReport(nullptr, c.titles, contents);

    EXPECT_TRUE(script.finished());
    if (*c.text == '\0') {
        EXPECT_TRUE(boxes.empty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(fitter.reportPDFLocation, scratchPath("reports/Earlier.pdf"));
    EXPECT_FALSE(QFile::exists(workFile("report_0.html")));
    EXPECT_EQ(test::fileBytes(chosen()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, UnsavedData,
    ::testing::Values(UnsavedCase{"None", {}, QMessageBox::Yes, "", true},
                      UnsavedCase{"TwoCancelled",
                                  {"Kro", "Pose"},
                                  QMessageBox::Cancel,
                                  "The current session contains unsaved data in the following activities:\n\n- Kro\n- "
                                  "Pose\n\nAre you sure you want to create a report without these changes?",
                                  false},
                      UnsavedCase{"OneAccepted",
                                  {"Video"},
                                  QMessageBox::Yes,
                                  "The current session contains unsaved data in the following activities:\n\n- "
                                  "Video\n\nAre you sure you want to create a report without these changes?",
                                  true}),
    [](const ::testing::TestParamInfo<UnsavedCase>& info) { return std::string(info.param.name); });

TEST_F(ReportCreationTest, WritesTheReportAndRemembersWhereItWent) {
    test::ModalScript script;
    chooseFile(script, chosen());

    createReport(nullptr, {}, contents);

    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(test::pdfPageCount(chosen()), 1);
    EXPECT_TRUE(test::pdfText(chosen()).contains("Report of Ann"));
    EXPECT_EQ(progressTexts, QStringList{"Report finished"});
    EXPECT_EQ(progressText(), QString());
    EXPECT_EQ(fitter.reportPDFLocation, chosen());
    UserOperator stored;
    ASSERT_TRUE(readOperatorFile(stored, toQString(fitter.file_name())));
    EXPECT_EQ(stored.reportPDFLocation, chosen());
}

TEST_F(ReportCreationTest, AFailedPageIsNamedAndTheChosenFileKept) {
    QDir().mkpath(scratchPath("appdata/Scripts/wkhtmltopdf"));
    ASSERT_TRUE(test::writeScript(scratchPath("appdata/Scripts/wkhtmltopdf/wkhtmltopdf"), "exit 1"));
    test::ModalScript script;
    chooseFile(script, chosen());

    createReport(nullptr, {}, contents);

    EXPECT_TRUE(script.finished());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Report failed");
    EXPECT_TRUE(boxes[0].text.contains("Cover page")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains("wrote no PDF file")) << boxes[0].text.toStdString();
    EXPECT_EQ(progressTexts, QStringList{"Report failed"});
    EXPECT_EQ(test::fileBytes(chosen()), before);
    EXPECT_FALSE(QFile::exists(workFile("mergeCmd.txt")));
}

TEST_F(ReportCreationTest, AnAssessmentOfTheOtherFamilyIsAskedAboutAndNothingMade) {
    AssessmentActivityData legacy;
    store(legacy, sessionFolder, "info.assessment");
    fitter.tarvelFitter = true;
    contents.assessment = true;
    test::ModalScript script;
    chooseFile(script, chosen());

    createReport(nullptr, {}, contents);

    EXPECT_TRUE(script.finished());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Incompatible template");
    EXPECT_TRUE(boxes[0].text.startsWith("You have selected the Tarvel option"));
    EXPECT_EQ(fitter.reportPDFLocation, chosen());
    EXPECT_FALSE(QFile::exists(workFile("report_0.html")));
    EXPECT_EQ(test::fileBytes(chosen()), before);
}

}  // namespace
}  // namespace quarn
