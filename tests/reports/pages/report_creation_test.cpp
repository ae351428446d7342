// Making the report of the chosen parts into the chosen file, with the real
// wkhtmltopdf and pdfmerge; boxes through the message-box seam.
#include "reports/pages/report_creation.h"

#include "assessment/assessment_activity_data.h"
#include "tests/shell/dialogs_fixture.h"
#include "tests/support/outside_programs.h"
#include "tests/support/screen_reader_names.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>

namespace quarn {
namespace {

// Fixture: a session for the client Ann in a scratch folder, an app data folder in scratch with a
// link to the real pdfmerge, a one-page cover template, and an existing chosen PDF so tests can
// check that it survives a failure. Message boxes are recorded together with the progress window's
// text at the moment each box appears.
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
        // appDataFolder is global, so it is saved here and restored in TearDown to leave other
        // tests their own.
        global->appDataFolder = scratchPath("appdata/");
        QDir().mkpath(scratchPath("appdata/Scripts/pdfmerge"));
        // The tests put their converter and merger scripts under Scripts in app data; this link
        // makes the real merger run from there.
        ASSERT_TRUE(QFile::link(QStringLiteral(QUARN_PDFMERGE), scratchPath("appdata/Scripts/pdfmerge/pdfmerge")));

        fitter.reportTemplateLocation = scratchPath("templates/English_USA");
        QDir().mkpath(fitter.reportTemplateLocation);
        QFile cover(fitter.reportTemplateLocation + "/cover_page.html");
        ASSERT_TRUE(cover.open(QIODevice::WriteOnly));
        // WritesTheReportAndShowsItFinished expects "Report of Ann", so the report fills this
        // marker with the client's first name set above.
        cover.write("<html><body><p>Report of ~100;</p></body></html>\n");
        cover.close();

        QDir().mkpath(scratchPath("reports"));
        // Written before every test so that any failure can be checked to leave exactly these
        // bytes.
        QFile old(chosen());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(before);

        // Each box also records progressText at that moment, so tests can see whether "Report
        // failed" was showing under it; answer is returned as the button pressed.
        platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
            boxes.push_back({request.title, request.text});
            progressTexts.push_back(progressText());
            return int(answer);
        });
        // Tests leave the assessment out unless they set it, so the default contents give the
        // single cover page that the progress test expects.
        contents.assessment = false;
    }
    void TearDown() override {
        GlobalData::instance()->appDataFolder = savedAppData;
        DialogsTest::TearDown();
    }
    // The pause after a finished report, which the report's own thread takes:
    // what the progress window shows then, read on the interface thread.
    void sleepMs(int) override {
        // BlockingQueuedConnection runs the lambda on the interface thread and holds the report
        // thread until it returns, so the text recorded is the one shown during the pause.
        QMetaObject::invokeMethod(
            qApp, [this] { progressTexts.push_back(progressText()); }, Qt::BlockingQueuedConnection);
    }

    QString scratchPath(const QString& name) const { return QString::fromStdString(scratch().string()) + "/" + name; }
    QString chosen() const { return scratchPath("reports/Client report.pdf"); }

    // The text of the progress window; empty when it is not shown.
    static QString progressText() {
        // Finds the window by object name among the top-level widgets; findChild returns its first
        // QLabel, which holds the step text.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "progressWindow" && window->isVisible())
                return window->findChild<QLabel*>()->text();
        }
        return {};
    }

    QString workFile(const char* name) const { return GlobalData::instance()->appDataFolder + name; }

    // A one-page PDF with known text, written as the chosen file in SetUp.
    const QByteArray before = QByteArray::fromStdString(test::textPdf({"The report before"}));
    UserClient client;
    BikeFrame frame{&client};
    Session session{&frame, &client};
    QString sessionFolder;
    QString savedAppData;
    ReportContents contents;
    QStringList progressTexts;
};

TEST_F(ReportCreationTest, WritesTheReportAndShowsItFinished) {
    QWidget page;
    page.setWindowTitle(QStringLiteral("Report"));
    test::OpenedWindows windows;
    makeReport(&page, chosen(), contents);
    // On success the progress window is the only window opened.
    EXPECT_EQ(windows.opened(), 1) << "the progress window";
    for (const std::string& fault : windows.faults()) ADD_FAILURE() << fault;

    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(test::pdfPageCount(chosen()), 1);
    EXPECT_TRUE(test::pdfText(chosen()).contains("Report of Ann"));
    // The sleepMs override records the text during the pause after finishing; once makeReport
    // returns, the window is hidden and the text is empty.
    EXPECT_EQ(progressTexts, QStringList{"Report finished"});
    EXPECT_EQ(progressText(), QString());
}

TEST_F(ReportCreationTest, AFailedPageIsNamedAndTheChosenFileKept) {
    QDir().mkpath(scratchPath("appdata/Scripts/wkhtmltopdf"));
    // A converter script under app data that exits 1 without writing anything, so converting the
    // cover page fails.
    ASSERT_TRUE(test::writeScript(scratchPath("appdata/Scripts/wkhtmltopdf/wkhtmltopdf"), "exit 1"));
    makeReport(nullptr, chosen(), contents);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Report failed");
    EXPECT_TRUE(boxes[0].text.contains("Cover page")) << boxes[0].text.toStdString();
    EXPECT_TRUE(boxes[0].text.contains("wrote no PDF file")) << boxes[0].text.toStdString();
    EXPECT_EQ(progressTexts, QStringList{"Report failed"});
    // The old report is left byte for byte, and no mergeCmd.txt remains in app data afterwards.
    EXPECT_EQ(test::fileBytes(chosen()), before);
    EXPECT_FALSE(QFile::exists(workFile("mergeCmd.txt")));
}

// A merger whose writes a file-size limit refuses: the box names the chosen file
// and the system's reason, and the chosen file stays as it was, alone.
TEST_F(ReportCreationTest, AMergerUnderAFileSizeLimitFailsTheReportSayingWhy) {
    // The link is removed first so that writeScript creates a new file instead of writing through
    // the link into the real tool.
    ASSERT_TRUE(QFile::remove(scratchPath("appdata/Scripts/pdfmerge/pdfmerge")));
    // prlimit --fsize=1 caps the merger's file size at one byte, so its write fails with EFBIG,
    // which the box reports as "File too large".
    ASSERT_TRUE(test::writeScript(scratchPath("appdata/Scripts/pdfmerge/pdfmerge"),
                                  "exec prlimit --fsize=1 -- '" QUARN_PDFMERGE "' \"$@\""));
    makeReport(nullptr, chosen(), contents);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Report failed");
    EXPECT_TRUE(boxes[0].text.contains(chosen() + " (File too large)")) << boxes[0].text.toStdString();
    EXPECT_EQ(progressTexts, QStringList{"Report failed"});
    EXPECT_EQ(test::fileBytes(chosen()), before);
    // Only the chosen file is in the reports folder, hidden files included, so no partial or
    // temporary output is left beside it.
    EXPECT_EQ(QDir(scratchPath("reports")).entryList(QDir::Files | QDir::Hidden), QStringList{"Client report.pdf"});
}

// What the progress window shows each time its bar moves, recorded from the
// moment it is shown.
class ProgressSeen : public QObject {
public:
    // Filters every object's events through the application, which is how it sees the progress
    // window's Show.
    ProgressSeen() { qApp->installEventFilter(this); }
    ~ProgressSeen() override { qApp->removeEventFilter(this); }

    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only the first Show of the progress window hooks the bar; later shows are ignored while
        // watched_ is set.
        if (event->type() == QEvent::Show && watched->objectName() == "progressWindow" && !watched_) {
            watched_ = static_cast<QWidget*>(watched);
            auto* label = watched_->findChild<QLabel*>();
            // Each valueChanged records the label's text at that moment; the label pointer is
            // looked up once, when the window is shown.
            QObject::connect(watched_->findChild<QProgressBar*>(), &QProgressBar::valueChanged, this,
                             [this, label] { texts << label->text(); });
        }
        // Returns false, so no event is ever consumed.
        return false;
    }

private:
    // QPointer becomes null if the watched window is destroyed.
    QPointer<QWidget> watched_;
};

// The bar and the text follow the page as it is begun and done.
TEST_F(ReportCreationTest, TheProgressWindowFollowsThePages) {
    ProgressSeen seen;
    makeReport(nullptr, chosen(), contents);

    // The streamed boxes[0] is evaluated only when the assertion fails, that is when boxes is not
    // empty.
    ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
    // Four steps: preparing, the page begun, the page done and finished.
    EXPECT_EQ(seen.texts, (QStringList{"Preparing reports", "Creating cover page, 0 of 1 page done",
                                       "Creating cover page, 1 of 1 page done", "Report finished"}));
}

// The progress window opens centred over the program's window and is kept above
// it; a failure is told in a box over the progress window.
TEST_F(ReportCreationTest, TheProgressWindowOpensOverTheProgramAndItsFailureBoxOverIt) {
    QDir().mkpath(scratchPath("appdata/Scripts/wkhtmltopdf"));
    ASSERT_TRUE(test::writeScript(scratchPath("appdata/Scripts/wkhtmltopdf/wkhtmltopdf"), "exit 1"));
    QWidget program;
    program.setGeometry(150, 120, 1000, 640);
    auto* page = new QWidget(&program);
    page->setGeometry(20, 300, 400, 300);
    // The program window sits at 150,120 and is 1000 by 640, with the page as a child low on its
    // left, so being centred on the page would differ from being centred on the program.
    program.show();
    QWidget* progress = nullptr;  // only while makeReport runs
    Qt::WindowType progressType = Qt::Widget;
    QWindow* progressAbove = nullptr;
    QRect progressArea;
    QWidget* boxOver = nullptr;
    // Replaces the fixture's answerer and captures the progress window's type, transient parent
    // and frame while the failure box is up.
    platform::setMessageBoxAnswerer([&](const platform::MessageBoxRequest& request) {
        boxes.push_back({request.title, request.text});
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != "progressWindow" || !window->isVisible()) continue;
            progress = window;
            progressType = window->windowType();
            progressAbove = window->windowHandle()->transientParent();
            progressArea = window->frameGeometry();
        }
        boxOver = request.parent;
        return int(QMessageBox::Ok);
    });

    makeReport(page, chosen(), contents);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Report failed");
    ASSERT_NE(progress, nullptr) << "the progress window is shown under the box";
    EXPECT_EQ(boxOver, progress);
    // A dialog of the program's window, which window managers keep above it.
    EXPECT_EQ(progressAbove, program.windowHandle());
    EXPECT_EQ(progressType, Qt::Dialog);
    // Allows a couple of pixels of rounding between the two centres.
    EXPECT_LE((progressArea.center() - program.frameGeometry().center()).manhattanLength(), 2)
        << progressArea.x() << "," << progressArea.y();
}

// An info.assessment written from AssessmentActivityData together with tarvelFitter is refused
// with an "Incompatible template" box before any page HTML is written.
TEST_F(ReportCreationTest, AnAssessmentOfTheOtherFamilyIsAskedAboutAndNothingMade) {
    AssessmentActivityData legacy;
    store(legacy, sessionFolder, "info.assessment");
    fitter.tarvelFitter = true;
    contents.assessment = true;
    makeReport(nullptr, chosen(), contents);

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Incompatible template");
    EXPECT_TRUE(boxes[0].text.startsWith("You have selected the Tarvel option"));
    // With report_0.html absent from app data, no page was started.
    EXPECT_FALSE(QFile::exists(workFile("report_0.html")));
    EXPECT_EQ(test::fileBytes(chosen()), before);
}

// While a page is being converted the interface thread runs its event loop: the
// progress window shows the step, and a screen reader reads it by the label's
// name. The stand-in converter waits until the test has looked.
TEST_F(ReportCreationTest, TheProgressWindowAnswersWhileAPageIsConverted) {
    const QString ready = scratchPath("page.pdf");
    QFile pdf(ready);
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(QByteArray::fromStdString(test::textPdf({"Converted"})));
    pdf.close();
    QDir().mkpath(scratchPath("appdata/Scripts/wkhtmltopdf"));
    const QByteArray go = QFile::encodeName(scratchPath("go"));
    // The script waits for a go file and then copies the ready PDF to its last argument, the
    // output path, so the conversion cannot finish until the timer has looked at the window.
    ASSERT_TRUE(test::writeScript(scratchPath("appdata/Scripts/wkhtmltopdf/wkhtmltopdf"),
                                  "while [ ! -e '" + go +
                                      "' ]; do sleep 0.01; done\n"
                                      "for last; do :; done\ncp '" +
                                      QFile::encodeName(ready) + "' \"$last\""));
    QStringList seen;
    QTimer look;
    // Polls every 5 ms on the interface thread; it fires only if that thread's event loop runs
    // during the conversion.
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != "progressWindow" || !window->isVisible()) continue;
            auto* step = window->findChild<QLabel*>();
            QAccessibleInterface* readable = QAccessible::queryAccessibleInterface(step);
            // queryAccessibleInterface can return null; the window is inspected only once the
            // label shows the step for the page begun.
            if (step->text() == "Creating cover page, 0 of 1 page done" && readable != nullptr) {
                seen << readable->text(QAccessible::Name);
                // Closed while the run reads the pages, it stays.
                EXPECT_FALSE(window->close());
                EXPECT_TRUE(window->isVisible());
                // Creating the go file lets the script finish, and the timer stops so the name is
                // recorded once.
                QFile(QString::fromLocal8Bit(go)).open(QIODevice::WriteOnly);
                look.stop();
            }
        }
    });
    look.start(5);
    makeReport(nullptr, chosen(), contents);

    EXPECT_EQ(seen, QStringList{"Creating cover page, 0 of 1 page done"});
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(test::pdfText(chosen()).contains("Converted"));
}

// The paper name pdfinfo gives each page ("A4", "letter"), in page order.
QStringList paperOfEachPage(const QString& pdf) {
    // With -f 1 and -l 9999, pdfinfo prints a size line for each page, not only for the first.
    const test::ToolRun run = test::runTool(QStringLiteral("pdfinfo"), {"-f", "1", "-l", "9999", pdf});
    // Static, so the pattern is compiled once; MultilineOption lets ^ and $ match at each line,
    // and the capture is the word in the closing parentheses.
    static const QRegularExpression size(QStringLiteral("^Page +[0-9]+ size: .*\\((\\w+)\\)$"),
                                         QRegularExpression::MultilineOption);
    QStringList papers;
    for (auto it = size.globalMatch(QString::fromUtf8(run.output)); it.hasNext();) papers << it.next().captured(1);
    return papers;
}

TEST_F(ReportCreationTest, ALetterReportIsLetterThroughout) {
    // The template folder kept with the sources; with both definitions added, the report spans
    // several pages.
    fitter.reportTemplateLocation =
        QStringLiteral(QUARN_SEED_STAGE "/Resources/ReportTemplates/Legacy_Reports/English_USA");
    fitter.reportPageSize = QStringLiteral("Letter");
    contents.kroDefinitions = true;
    contents.poseDefinitions = true;
    makeReport(nullptr, chosen(), contents);

    ASSERT_TRUE(boxes.empty()) << boxes[0].text.toStdString();
    const QStringList papers = paperOfEachPage(chosen());
    EXPECT_GE(papers.size(), 3);
    // The filtered list equals the whole list only when every page's paper name contains "letter".
    EXPECT_EQ(papers.filter(QStringLiteral("letter")), papers);
}

}  // namespace
}  // namespace quarn
