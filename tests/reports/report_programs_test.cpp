// The converter and the merger as the report pipeline starts them: the real
// wkhtmltopdf and the pdfmerge built beside QuarnApp, judged by what they leave.
#include "reports/report_programs.h"

#include "core/records/record_io.h"
#include "foundation/temporary_file.h"

#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "tests/support/outside_programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <ostream>
#include <string>

namespace quarn {
namespace {

// Fixture whose runner searches the Scripts folder first, so a test can put a script in place of a
// program by writing it there.
class ReportProgramsTest : public test::IsolatedTest {
protected:
    // Scripts must exist before any runner is made, even by tests that put nothing in it.
    void SetUp() override {
        IsolatedTest::SetUp();
        QDir().mkpath(path("Scripts"));
    }

    QString path(const QString& name) const {
        return QString::fromStdString(scratch().string()) + QLatin1Char('/') + name;
    }
    // Scripts first, then the folder of the built pdfmerge, then PATH (wkhtmltopdf).
    platform::OutsideProgramRunner runner(int timeLimitMs = platform::OutsideProgramRunner::defaultTimeLimitMs) const {
        // A new runner is made for each call, so a test can choose its own time limit. The 1000
        // and 1500 ms limits below keep the time-limit cases short.
        return platform::OutsideProgramRunner(path("Scripts"), QFileInfo(QStringLiteral(QUARN_PDFMERGE)).absolutePath(),
                                              timeLimitMs);
    }
    // An ASSERT failure here ends only this helper, not the calling test.
    void store(const QString& file, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        out.write(bytes);
    }
};

// ---- the real converter ------------------------------------------------------------

struct PaperCase {
    // pdfinfoName is the text pdfinfo prints in parentheses after the page size. For Letter it is
    // lower case "letter".
    PageSize size;
    const char* pdfinfoName;
};

void PrintTo(const PaperCase& paper, std::ostream* out) {
    *out << paper.pdfinfoName;
}

class WkhtmltopdfPage : public ReportProgramsTest, public ::testing::WithParamInterface<PaperCase> {
protected:
    // Pixels of the first page at 20 dots per inch.
    QImage rendered(const QString& pdf) const {
        // With -singlefile and -png, pdftoppm writes the first page to the given base name plus
        // ".png", which is the file read back here.
        const test::ToolRun run =
            test::runTool(QStringLiteral("pdftoppm"), {"-r", "20", "-png", "-singlefile", pdf, path("rendered")});
        // EXPECT rather than ASSERT: if rendering fails, the null image is caught by the caller's
        // ASSERT.
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
        return QImage(path("rendered.png"));
    }
    // Counts pixels within 40 of the colour on each channel, so edge blending still counts. For
    // example, (230, 20, 10) is counted as red, but (200, 0, 0) is not.
    static int pixelsLike(const QImage& image, QRgb colour) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAbs(qRed(pixel) - qRed(colour)) < 40 && qAbs(qGreen(pixel) - qGreen(colour)) < 40 &&
                    qAbs(qBlue(pixel) - qBlue(colour)) < 40)
                    ++count;
            }
        return count;
    }
};

// The red picture sits in the one readable folder and the green one outside it. The script would
// write text that must not appear.
TEST_P(WkhtmltopdfPage, ShowsOnlyPicturesItMayReadAndRunsNoScript) {
    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    QDir().mkpath(path("allowed"));
    QDir().mkpath(path("elsewhere"));
    ASSERT_TRUE(picture.save(path("allowed/red.png")));
    picture.fill(qRgb(0, 255, 0));
    ASSERT_TRUE(picture.save(path("elsewhere/green.png")));
    store(path("work/page.html"),
          "<html><head><meta charset=\"utf-8\"></head><body>\n"
          "<p>Static text caf\xC3\xA9</p>\n"
          "<img src=\"" +
              path("allowed/red.png").toUtf8() +
              "\" width=\"300\" height=\"300\">\n"
              "<img src=\"" +
              path("elsewhere/green.png").toUtf8() +
              "\" width=\"300\" height=\"300\">\n"
              "<p id=\"s\"></p><script>document.getElementById('s').innerHTML = 'Scripted text';</script>\n"
              "</body></html>\n");
    PdfPage page;
    // Relative, as a caller may hand it: the converter makes it absolute.
    page.htmlPath = QDir::current().relativeFilePath(path("work/page.html"));
    page.pdfPath = path("work/page.pdf");
    page.pageSize = GetParam().size;
    page.readablePaths = QStringList{path("allowed")};
    const platform::OutsideProgramRunner programs = runner();
    const WkhtmltopdfConverter converter;
    test::LogCapture log;

    // The conversion still succeeds although an image was blocked: blocked access is logged, not
    // treated as a failure.
    EXPECT_TRUE(ReportPrograms(programs, converter).convertPage(page).ok());

    EXPECT_TRUE(log.hasLineWith({"wkhtmltopdf: ", "Blocked access", "green.png"}));
    EXPECT_EQ(test::pdfPageCount(page.pdfPath), 1);
    // pdfinfo ends the page size line with "(A4)" or "(letter)", which identifies the paper used.
    EXPECT_TRUE(test::pdfInfo(page.pdfPath, "Page size").endsWith(QString("(%1)").arg(GetParam().pdfinfoName)))
        << test::pdfInfo(page.pdfPath, "Page size").toStdString();
    const QString text = test::pdfText(page.pdfPath);
    EXPECT_TRUE(text.contains(QStringLiteral("Static text café"))) << text.toStdString();
    // The script's text is missing from the PDF, so scripts do not run during conversion.
    EXPECT_FALSE(text.contains(QStringLiteral("Scripted text")));
    const QImage image = rendered(page.pdfPath);
    ASSERT_FALSE(image.isNull());
    // 100 is a low bar that does not depend on how the page is scaled. The green count must be
    // exactly zero.
    EXPECT_GT(pixelsLike(image, qRgb(255, 0, 0)), 100);
    EXPECT_EQ(pixelsLike(image, qRgb(0, 255, 0)), 0);
}

INSTANTIATE_TEST_SUITE_P(Papers, WkhtmltopdfPage,
                         ::testing::Values(PaperCase{PageSize::A4, "A4"}, PaperCase{PageSize::Letter, "letter"}),
                         [](const ::testing::TestParamInfo<PaperCase>& info) {
                             return std::string(info.param.size == PageSize::A4 ? "A4" : "Letter");
                         });

// ---- judging a converter by what it leaves --------------------------------------------

// Starts "Scripts/fakeconv/fakeconv <pdf path>".
class ScriptConverter : public PdfConverter {
public:
    ProgramCommand command(const PdfPage& page) const override {
        return {QStringLiteral("fakeconv"), {page.pdfPath}, {}};
    }
};

struct ConverterCase {
    const char* name;
    const char* script;      // null: no such program
    const char* reasonPart;  // empty: the page counts as converted
};

void PrintTo(const ConverterCase& converterCase, std::ostream* out) {
    *out << converterCase.name;
}

class ConverterJudgement : public ReportProgramsTest, public ::testing::WithParamInterface<ConverterCase> {};

// Each case runs a script in place of the converter and checks whether the page counts as
// converted. The check is made on the file left behind, not on the script's exit code.
TEST_P(ConverterJudgement, CountsOnlyANewPdfLeftInTime) {
    const ConverterCase& c = GetParam();
    // The folder is made even when no script is written, so the Missing case finds an empty folder
    // and no program.
    QDir().mkpath(path("Scripts/fakeconv"));
    if (c.script != nullptr) {
        ASSERT_TRUE(test::writeScript(path("Scripts/fakeconv/fakeconv"), c.script));
    }
    PdfPage page;
    page.htmlPath = path("report_0.html");
    page.pdfPath = path("report_0.pdf");
    // A page an earlier run left must never pass for this one.
    store(page.pdfPath, QByteArray::fromStdString(test::textPdf({"An earlier page"})));
    // With a 1500 ms limit the message reads "within 1 seconds": the limit is shown in whole
    // seconds, rounded down.
    const platform::OutsideProgramRunner programs = runner(1500);
    const ScriptConverter converter;

    const QString reason = toQString(ReportPrograms(programs, converter).convertPage(page).text());

    if (*c.reasonPart == '\0') {
        EXPECT_EQ(reason, QString());
        EXPECT_TRUE(test::fileBytes(page.pdfPath).startsWith("%PDF-"));
    } else {
        EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reasonPart))) << reason.toStdString();
        EXPECT_TRUE(reason.startsWith(QStringLiteral("Could not convert \"%1\": ").arg(page.htmlPath)))
            << reason.toStdString();
        // On any failure the earlier page must be gone or changed, never left as if this run had
        // written it.
        EXPECT_NE(test::fileBytes(page.pdfPath), QByteArray::fromStdString(test::textPdf({"An earlier page"})));
    }
}

// ExitCodeOneWithAPdf passes because a new PDF was written despite the exit code. Crashes fails
// even though a PDF was written first. An empty file or HTML text does not count as a PDF.
INSTANTIATE_TEST_SUITE_P(
    Programs, ConverterJudgement,
    ::testing::Values(
        ConverterCase{"ExitCodeOneWithAPdf", "printf '%%PDF-1.4\\n' > \"$1\"\nexit 1", ""},
        ConverterCase{"Missing", nullptr, "The program fakeconv was not found."},
        ConverterCase{"WritesNothing", "exit 0", "fakeconv wrote no PDF file."},
        ConverterCase{"WritesAnEmptyFile", ": > \"$1\"", "fakeconv wrote no PDF file."},
        ConverterCase{"WritesSomethingElse", "echo '<html>' > \"$1\"", "fakeconv wrote no PDF file."},
        ConverterCase{"Crashes", "printf '%%PDF-1.4\\n' > \"$1\"\nkill -SEGV $$", "fakeconv stopped unexpectedly."},
        ConverterCase{"OutlivesTheTimeLimit", "exec sleep 60", "fakeconv did not finish within 1 seconds."}),
    [](const ::testing::TestParamInfo<ConverterCase>& info) { return std::string(info.param.name); });

// ---- the merger ----------------------------------------------------------------------

TEST_F(ReportProgramsTest, MergeWritesTheListAndJoinsThePagesInOrder) {
    store(path("work/report_0.pdf"), QByteArray::fromStdString(test::textPdf({"Cover page"})));
    // The accented name checks that the list file is written in UTF-8 and that pdfmerge opens such
    // a path.
    store(path("templates/Définitions.pdf"), QByteArray::fromStdString(test::textPdf({"Definition one", "two"})));
    const QString output = path("chosen/Report.pdf");
    store(output, "the report before");
    const platform::OutsideProgramRunner programs = runner();
    const WkhtmltopdfConverter converter;

    const KZ::file_result merged =
        ReportPrograms(programs, converter)
            .merge({path("work/report_0.pdf"), path("templates/Définitions.pdf")}, path("work/mergeCmd.txt"), output);

    EXPECT_TRUE(merged.ok()) << merged.text();
    // One line per input in the given order, each as path;all;include and ended by CRLF.
    EXPECT_EQ(test::fileBytes(path("work/mergeCmd.txt")),
              (path("work/report_0.pdf") + ";all;include\r\n" + path("templates/Définitions.pdf") + ";all;include\r\n")
                  .toUtf8());
    // Three pages: one from the cover and two from the definitions.
    EXPECT_EQ(test::pdfPageCount(output), 3);
    const QString text = test::pdfText(output);
    EXPECT_LT(text.indexOf("Cover page"), text.indexOf("Definition one"));
    EXPECT_GE(text.indexOf("Cover page"), 0);
}

// The fitter's own files in a report folder, hidden and named like a report's
// copies: no clean-up may take them for a merger's leftover.
const char* const fittersFiles[] = {".notes.pdf.backup", ".Thesis.PDF.draft1", ".Report.pdf.old123", ".Other.pdf"};

// A merge stopped at its time limit while it waits for an input that never
// comes (a pipe nobody writes) leaves only the chosen file, as it was, and
// takes with it the temporary files of earlier, killed merges in that folder,
// whatever report they were for; the fitter's own files stay.
TEST_F(ReportProgramsTest, AMergeStoppedAtItsTimeLimitLeavesNothingBeside) {
    store(path("work/report_0.pdf"), QByteArray::fromStdString(test::textPdf({"Cover page"})));
    // Opening a FIFO for reading blocks until a writer comes. No one writes, so the merger hangs
    // until the 1000 ms limit stops it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("work/pipe.pdf")).constData(), 0600), 0);
    const QString output = path("chosen/Report.pdf");
    store(output, "the report before");
    for (const char* name : fittersFiles) store(path("chosen/") + name, "the fitter's");
    // Makes a temporary file beside both Report.pdf and Other.pdf, as a killed merge would leave
    // one. The merge must remove both, not only the one for its own output.
    for (const char* report : {"Report.pdf", "Other.pdf"}) {
        KZ::string8 leftover;  // as a killed merger leaves it
        const int fd =
            KZ::create_temporary_beside(toString8(path("chosen/") + report), KZ::temporary_kind::content, leftover);
        // Only the descriptor is closed; the file stays in the folder.
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const platform::OutsideProgramRunner programs = runner(1000);
    const WkhtmltopdfConverter converter;

    const QString reason =
        toQString(ReportPrograms(programs, converter)
                      .merge({path("work/report_0.pdf"), path("work/pipe.pdf")}, path("work/mergeCmd.txt"), output)
                      .text());

    EXPECT_TRUE(reason.contains(QStringLiteral("did not finish"))) << reason.toStdString();
    QStringList expected{"Report.pdf"};
    for (const char* name : fittersFiles) expected << name;
    expected.sort();
    // Hidden files are listed too, since the fitter's files are hidden. The folder must hold
    // exactly Report.pdf and those files.
    EXPECT_EQ(QDir(path("chosen")).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_EQ(test::fileBytes(output), QByteArray("the report before"));
    for (const char* name : fittersFiles) EXPECT_EQ(test::fileBytes(path("chosen/") + name), "the fitter's") << name;
}

// secondPdf builds the second list entry from the work folder path, so each case chooses a missing
// file, a bad name or a valid file.
struct MergeCase {
    const char* name;
    QString (*secondPdf)(const QString& folder);  // the second list entry, in the work folder
    bool mergerFound;
    const char* reasonPart;
};

void PrintTo(const MergeCase& mergeCase, std::ostream* out) {
    *out << mergeCase.name;
}

class MergeFailures : public ReportProgramsTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(MergeFailures, LeaveTheChosenFileAsItWasAndSayWhy) {
    const MergeCase& c = GetParam();
    store(path("work/report_0.pdf"), QByteArray::fromStdString(test::textPdf({"Cover page"})));
    const QString output = path("chosen/Report.pdf");
    store(output, "the report before");
    const WkhtmltopdfConverter converter;
    // Without the merger's folder and with an empty PATH nothing can be found.
    const platform::OutsideProgramRunner lost(path("Scripts"), path("Scripts"));
    const platform::OutsideProgramRunner programs = runner();
    // PATH is saved before it is emptied and restored straight after the merge, before the checks,
    // so later tests find their tools.
    const QByteArray savedPath = qgetenv("PATH");
    if (!c.mergerFound) qputenv("PATH", "");

    const QString reason =
        toQString(ReportPrograms(c.mergerFound ? programs : lost, converter)
                      .merge({path("work/report_0.pdf"), c.secondPdf(path("work"))}, path("work/mergeCmd.txt"), output)
                      .text());

    qputenv("PATH", savedPath);
    EXPECT_TRUE(reason.contains(QString::fromUtf8(c.reasonPart))) << reason.toStdString();
    EXPECT_EQ(test::fileBytes(output), QByteArray("the report before"));
}

// A missing input surfaces as the merger's own error, which starts with the path. A name holding a
// line break is refused because each CRLF-ended line of the list is one entry.
INSTANTIATE_TEST_SUITE_P(
    Lists, MergeFailures,
    ::testing::Values(MergeCase{"MissingDefinitions", [](const QString& work) { return work + "/Missing.pdf"; }, true,
                                "pdfmerge could not join the pages: /"},
                      MergeCase{"LineBreakInAName", [](const QString& work) { return work + "/two\nlines.pdf"; }, true,
                                "holds a line break"},
                      MergeCase{"MergerMissing", [](const QString& work) { return work + "/report_0.pdf"; }, false,
                                "The program pdfmerge was not found."}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

// Stand-ins for the merger ("Scripts/pdfmerge/pdfmerge"), most of them running
// the real one: the report is made exactly when the chosen file was replaced.
struct StandInCase {
    // One script put in place of pdfmerge, and the part of the reason expected when the merge
    // fails.
    const char* name;
    const char* script;      // "{merger}" stands for the real merger
    const char* reasonPart;  // empty: the merge succeeded
};

void PrintTo(const StandInCase& standIn, std::ostream* out) {
    *out << standIn.name;
}

class MergerStandIns : public ReportProgramsTest, public ::testing::WithParamInterface<StandInCase> {};

TEST_P(MergerStandIns, TheReportIsMadeOnceTheChosenFileIsReplaced) {
    const StandInCase& c = GetParam();
    QDir().mkpath(path("Scripts/pdfmerge"));
    // "{merger}" is replaced by the built pdfmerge's path. The script puts it in single quotes and
    // passes every argument on.
    ASSERT_TRUE(
        test::writeScript(path("Scripts/pdfmerge/pdfmerge"), QByteArray(c.script).replace("{merger}", QUARN_PDFMERGE)));
    store(path("work/report_0.pdf"), QByteArray::fromStdString(test::textPdf({"Cover page"})));
    const QString output = path("chosen/Report.pdf");
    store(output, "the report before");
    const platform::OutsideProgramRunner programs = runner();
    const WkhtmltopdfConverter converter;

    const KZ::file_result merged =
        ReportPrograms(programs, converter).merge({path("work/report_0.pdf")}, path("work/mergeCmd.txt"), output);

    // Even the cases where the real merger ran and the script then exited 3 or killed itself count
    // as made, because the chosen file was already replaced.
    if (*c.reasonPart == '\0') {
        EXPECT_TRUE(merged.ok()) << merged.text();
        EXPECT_TRUE(test::pdfText(output).contains("Cover page"));
    } else {
        // "{output}" in the expected reason is replaced by the chosen file's path.
        EXPECT_TRUE(toQString(merged.text()).contains(QString::fromUtf8(c.reasonPart).replace("{output}", output)))
            << merged.text();
        EXPECT_EQ(test::fileBytes(output), QByteArray("the report before"));
    }
    // In every case, successful or not, nothing but Report.pdf is left in the chosen folder.
    EXPECT_EQ(QDir(path("chosen")).entryList(QDir::Files | QDir::Hidden), QStringList{"Report.pdf"});
}

// prlimit --fsize=1 limits file writes to one byte, so the real merger fails with "File too
// large". EndedBySignalBefore and ExitingWithoutWriting never run it, so the chosen file is never
// replaced.
INSTANTIATE_TEST_SUITE_P(
    Mergers, MergerStandIns,
    ::testing::Values(StandInCase{"EndedBySignalOnceDone", "'{merger}' \"$@\"\nkill -TERM $$", ""},
                      StandInCase{"FailingOnceDone", "'{merger}' \"$@\"\nexit 3", ""},
                      StandInCase{"EndedBySignalBefore", "kill -TERM $$", "pdfmerge stopped unexpectedly."},
                      StandInCase{"ExitingWithoutWriting", "exit 0", "pdfmerge did not write it."},
                      StandInCase{"UnderAFileSizeLimit", "exec prlimit --fsize=1 -- '{merger}' \"$@\"",
                                  "pdfmerge could not join the pages: cannot write {output} (File too large)"}),
    [](const ::testing::TestParamInfo<StandInCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quarn
