// The report pipeline with the real wkhtmltopdf and pdfmerge (or a script standing
// in for one), pages filled by small writers of the test's own.
#include "reports/report_pipeline.h"

#include "reports/report_programs.h"
#include "reports/reporter.h"
#include "foundation/string8.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "tests/support/outside_programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Answers every code with its own text.
class EchoWriter : public reporter {
public:
    using reporter::reporter;
    QString textOfParam(int code) override { return QStringLiteral("Text%1").arg(code); }
};

class ReportPipelineTest : public test::IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        QDir().mkpath(path("Scripts"));
        QDir().mkpath(path("work"));
        store(output(), before);
    }

    QString path(const QString& name) const {
        return QString::fromStdString(scratch().string()) + QLatin1Char('/') + name;
    }
    QString output() const { return path("chosen/Report.pdf"); }
    void store(const QString& file, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        out.write(bytes);
    }
    // Puts a script in the place of an outside program.
    void standIn(const QString& program, const QByteArray& body) const {
        QDir().mkpath(path("Scripts/" + program));
        ASSERT_TRUE(test::writeScript(path("Scripts/" + program + "/" + program), body));
    }
    // A converter that writes a one-page PDF reading `text` into the file named last.
    void quickConverter(const std::string& text) const {
        const QString pdf = path("quick.pdf");
        store(pdf, QByteArray::fromStdString(test::textPdf({text})));
        standIn("wkhtmltopdf", "for a; do last=$a; done\ncp '" + pdf.toUtf8() + "' \"$last\"");
    }

    // A page whose one line shows `text`, filled through a writer into a template.
    ReportPage page(ReportStep step, const QString& text) const {
        const QString templatePath = path("templates/" + text + ".html");
        store(templatePath, "<html><body><p>" + text.toUtf8() + " ~7;</p></body></html>\n");
        ReportPage page;
        page.step = step;
        page.name = text;
        page.fill = [templatePath](const QString& htmlPath) {
            EchoWriter writer(KZ::path_parts(KZ::string8(templatePath.toStdString())));
            return fillReportPage(writer, htmlPath);
        };
        page.readablePaths = QStringList{path("templates")};
        return page;
    }

    ReportFailure run(const std::vector<ReportPage>& pages, const QStringList& definitions = {},
                      int timeLimitMs = platform::OutsideProgramRunner::defaultTimeLimitMs, int concurrentPages = 4) {
        const platform::OutsideProgramRunner runner(path("Scripts"),
                                                    QFileInfo(QStringLiteral(QUARN_PDFMERGE)).absolutePath(), timeLimitMs);
        const WkhtmltopdfConverter converter;
        const ReportPrograms programs(runner, converter);
        ReportPipeline pipeline(programs, path("work"));
        pipeline.setConcurrentPages(concurrentPages);
        pipeline.setStepObserver([this](const ReportProgress& shown) {
            steps.push_back(shown.step);
            progress.push_back(shown);
        });
        return pipeline.run(pages, definitions, output());
    }

    const QByteArray before = QByteArray::fromStdString(test::textPdf({"The report before"}));
    std::vector<ReportStep> steps;
    std::vector<ReportProgress> progress;
};

TEST_F(ReportPipelineTest, NumbersThePagesInReportOrderAndJoinsThemWithTheDefinitions) {
    store(path("templates/Definitions.pdf"), QByteArray::fromStdString(test::textPdf({"Definition page"})));
    // Given out of order: the report keeps the order of its parts.
    const std::vector<ReportPage> pages{page(ReportStep::Kro, "KroPage"), page(ReportStep::Cover, "CoverPage"),
                                        page(ReportStep::Snapshot, "SnapshotPage")};

    const ReportFailure failure = run(pages, {path("templates/Definitions.pdf")});

    ASSERT_FALSE(failure.failed()) << failure.reason.toStdString();
    const QString work = QFileInfo(path("work")).absoluteFilePath();
    EXPECT_EQ(QString::fromUtf8(test::fileBytes(path("work/mergeCmd.txt"))),
              work + "/report_0.pdf;all;include\r\n" + work + "/report_1.pdf;all;include\r\n" + work +
                  "/report_2.pdf;all;include\r\n" + path("templates/Definitions.pdf") + ";all;include\r\n");
    EXPECT_TRUE(test::fileBytes(path("work/report_1.html")).contains("KroPage Text7"));
    EXPECT_EQ(test::pdfPageCount(output()), 4);
    const QString text = test::pdfText(output()).simplified();
    EXPECT_LT(text.indexOf("CoverPage Text7"), text.indexOf("KroPage Text7"));
    EXPECT_LT(text.indexOf("KroPage Text7"), text.indexOf("SnapshotPage Text7"));
    EXPECT_LT(text.indexOf("SnapshotPage Text7"), text.indexOf("Definition page"));
    EXPECT_GE(text.indexOf("CoverPage Text7"), 0);
}

// Made one after another, each page is shown as it is begun and as it is done.
TEST_F(ReportPipelineTest, OnePageAtATimeShowsEachPageBegunAndDone) {
    quickConverter("A page");
    const std::vector<ReportPage> pages{page(ReportStep::Kro, "KroPage"), page(ReportStep::Cover, "CoverPage"),
                                        page(ReportStep::Snapshot, "SnapshotPage")};

    ASSERT_FALSE(run(pages, {}, platform::OutsideProgramRunner::defaultTimeLimitMs, 1).failed());

    QStringList texts;
    std::vector<int> bar;
    for (const ReportProgress& shown : progress) {
        texts << reportProgressText(shown);
        bar.push_back(reportProgressPercent(shown));
    }
    EXPECT_EQ(texts, (QStringList{"Preparing reports", "Creating cover page, 0 of 3 pages done",
                                  "Creating cover page, 1 of 3 pages done", "Creating kro reports, 1 of 3 pages done",
                                  "Creating kro reports, 2 of 3 pages done",
                                  "Creating snapshot reports, 2 of 3 pages done",
                                  "Creating snapshot reports, 3 of 3 pages done", "Merging reports", "Report finished"}));
    EXPECT_EQ(bar, (std::vector<int>{0, 15, 40, 40, 65, 65, 90, 90, 100}));
    EXPECT_EQ(reportProgressText(ReportProgress{ReportStep::Cover, 0, 1}), "Creating cover page, 0 of 1 page done");
}

// Made at once with the real converter, the progress still follows the pages:
// one step forward for each page done, the parts of the pages begun in report
// order, and the last part shown before its pages are all done.
TEST_F(ReportPipelineTest, PagesMadeAtOnceAreShownAsTheyAreBegunAndDone) {
    const std::vector<ReportPage> pages{page(ReportStep::Cover, "CoverPage"), page(ReportStep::Assessment, "Body"),
                                        page(ReportStep::Kro, "KroOne"),      page(ReportStep::Kro, "KroTwo"),
                                        page(ReportStep::Pose, "PosePage"),   page(ReportStep::Snapshot, "Views")};

    ASSERT_FALSE(run(pages, {}, platform::OutsideProgramRunner::defaultTimeLimitMs, 3).failed());

    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front().step, ReportStep::Preparing);
    EXPECT_EQ(progress[progress.size() - 2].step, ReportStep::Merging);
    EXPECT_EQ(progress.back().step, ReportStep::Finished);
    const std::vector<ReportProgress> made(progress.begin() + 1, progress.end() - 2);
    // Each page is begun once and done once.
    ASSERT_EQ(made.size(), 2 * pages.size());
    std::vector<ReportStep> begun;
    int done = 0;
    for (const ReportProgress& shown : made) {
        EXPECT_EQ(shown.pageCount, 6);
        if (shown.pagesDone == done) {
            begun.push_back(shown.step);
        } else {
            EXPECT_EQ(shown.pagesDone, ++done) << "one page done at a time";
        }
    }
    EXPECT_EQ(done, 6);
    // The steps of the report's parts come in report order.
    EXPECT_TRUE(std::is_sorted(begun.begin(), begun.end()));
    // The last part is shown while pages are still being made, not only at the end.
    const auto lastPart = std::find_if(made.begin(), made.end(),
                                       [](const ReportProgress& shown) { return shown.step == ReportStep::Snapshot; });
    ASSERT_NE(lastPart, made.end());
    EXPECT_LT(lastPart->pagesDone, 6);
}

// Pages made at once may finish in any order; the report keeps its own. The
// first page's conversion waits until the last page's PDF is there.
TEST_F(ReportPipelineTest, PagesFinishedOutOfOrderAreJoinedInReportOrder) {
    standIn("wkhtmltopdf",
            "for a; do last=$a; done\n"
            "case \"$last\" in */report_0.pdf)\n"
            "  while [ ! -e \"${last%_0.pdf}_2.pdf\" ]; do sleep 0.01; done;;\n"
            "esac\n"
            "exec " +
                QStandardPaths::findExecutable("wkhtmltopdf").toUtf8() + " \"$@\"");
    const std::vector<ReportPage> pages{page(ReportStep::Cover, "CoverPage"), page(ReportStep::Kro, "KroPage"),
                                        page(ReportStep::Snapshot, "SnapshotPage")};

    const ReportFailure failure = run(pages, {}, platform::OutsideProgramRunner::defaultTimeLimitMs, 3);

    ASSERT_FALSE(failure.failed()) << failure.reason.toStdString();
    const QString text = test::pdfText(output()).simplified();
    EXPECT_GE(text.indexOf("CoverPage Text7"), 0);
    EXPECT_LT(text.indexOf("CoverPage Text7"), text.indexOf("KroPage Text7"));
    EXPECT_LT(text.indexOf("KroPage Text7"), text.indexOf("SnapshotPage Text7"));
}

// Of several failing pages the first in report order is named, whichever ended first.
TEST_F(ReportPipelineTest, TheFirstFailingPageInReportOrderIsNamed) {
    standIn("wkhtmltopdf",
            "for a; do last=$a; done\n"
            "case \"$last\" in */report_0.pdf)\n"
            "  while [ ! -e \"${last%/*}/second.done\" ]; do sleep 0.01; done;;\n"
            "*/report_1.pdf) : > \"${last%/*}/second.done\";;\n"
            "esac\n"
            "exit 0");

    const ReportFailure failure = run({page(ReportStep::Cover, "CoverPage"), page(ReportStep::Kro, "KroPage")}, {},
                                      platform::OutsideProgramRunner::defaultTimeLimitMs, 2);

    EXPECT_EQ(failure.page, QStringLiteral("CoverPage"));
    EXPECT_TRUE(failure.reason.contains("wrote no PDF file")) << failure.reason.toStdString();
    EXPECT_EQ(test::fileBytes(output()), before);
}

TEST_F(ReportPipelineTest, RemovesOnlyItsOwnWorkFilesAndNeverJoinsAnEarlierPage) {
    quickConverter("This run");
    const QByteArray stale = QByteArray::fromStdString(test::textPdf({"An earlier run"}));
    for (const char* name : {"report_1.pdf", "report_1.html", "report_12.pdf", "mergeCmd.txt"})
        store(path("work/") + name, stale);
    for (const char* name : {"operator.pdf", "report_x.pdf", "myreport_1.pdf", "Admin.html"})
        store(path("work/") + name, stale);

    ASSERT_FALSE(run({page(ReportStep::Cover, "Cover")}).failed());

    for (const char* name : {"report_1.pdf", "report_1.html", "report_12.pdf"})
        EXPECT_FALSE(QFile::exists(path("work/") + name)) << name;
    for (const char* name : {"operator.pdf", "report_x.pdf", "myreport_1.pdf", "Admin.html"})
        EXPECT_EQ(test::fileBytes(path("work/") + name), stale) << name;
    EXPECT_EQ(test::pdfPageCount(output()), 1);
    EXPECT_FALSE(test::pdfText(output()).contains("An earlier run"));
}

struct FailureCase {
    const char* name;
    const char* converter;  // script body standing in for wkhtmltopdf; null: a quick converter
    const char* merger;     // script body standing in for pdfmerge; null: the real one
    bool failingWriter;     // the second page's writer fails
    bool missingDefinition;
    int timeLimitMs;
    const char* page;  // the page or document named
    const char* reasonPart;
};

void PrintTo(const FailureCase& c, std::ostream* out) {
    *out << c.name;
}

class ReportPipelineFailure : public ReportPipelineTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ReportPipelineFailure, StopsTheRunNamesThePageAndLeavesTheChosenFile) {
    const FailureCase& c = GetParam();
    if (c.converter != nullptr) {
        standIn("wkhtmltopdf", c.converter);
    } else {
        quickConverter("A page");
    }
    if (c.merger != nullptr) standIn("pdfmerge", c.merger);
    store(path("templates/Here.pdf"), QByteArray::fromStdString(test::textPdf({"Definition"})));
    std::vector<ReportPage> pages{page(ReportStep::Cover, "Cover"), page(ReportStep::Kro, "Bike one")};
    if (c.failingWriter) {
        pages[1].fill = [](const QString&) { return QString::fromUtf8(reporter::templateCannotBeOpened); };
    }
    QStringList definitions{path("templates/Here.pdf")};
    if (c.missingDefinition) definitions << path("templates/Gone.pdf");
    // The same outcome whether the pages are made one after another or at once.
    for (int concurrent : {1, 4}) {
        SCOPED_TRACE(concurrent);
        store(output(), before);
        QFile::remove(path("work/mergeCmd.txt"));
        steps.clear();
        test::LogCapture log;

        const ReportFailure failure = run(pages, definitions, c.timeLimitMs, concurrent);

        EXPECT_EQ(failure.page, QString::fromUtf8(c.page));
        EXPECT_TRUE(failure.reason.contains(QString::fromUtf8(c.reasonPart))) << failure.reason.toStdString();
        EXPECT_EQ(test::fileBytes(output()), before);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), ReportStep::Failed);
        EXPECT_EQ(std::count(steps.begin(), steps.end(), ReportStep::Finished), 0);
        // Nothing is joined after a page or a document failed.
        if (failure.page != QStringLiteral("Report.pdf")) {
            EXPECT_FALSE(QFile::exists(path("work/mergeCmd.txt")));
        }
        EXPECT_TRUE(log.hasLineWith({QString::fromUtf8(c.page), QString::fromUtf8(c.reasonPart)}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, ReportPipelineFailure,
    ::testing::Values(
        FailureCase{"WriterFails", nullptr, nullptr, true, false, 30000, "Bike one",
                    "A template file for this report cannot be opened."},
        FailureCase{"ConverterWritesNoPdf", "exit 0", nullptr, false, false, 30000, "Cover", "wrote no PDF file"},
        FailureCase{"ConverterOutlivesTheTimeLimit", "exec sleep 60", nullptr, false, false, 1000, "Cover",
                    "did not finish within 1 seconds"},
        FailureCase{"DefinitionMissing", nullptr, nullptr, false, true, 30000, "Gone.pdf", "is missing"},
        FailureCase{"MergerFails", nullptr, "echo 'no room' >&2\nexit 3", false, false, 30000, "Report.pdf",
                    "could not join the pages: no room"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarn
