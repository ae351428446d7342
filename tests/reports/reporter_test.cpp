/*
 * Tests the template filler in reporter through a subclass that answers each code with a fixed
 * text and records every code it is asked for. Each test stores a template in a scratch folder,
 * calls createReport with a second path and compares the stored result byte for byte. A report is
 * UTF-8 with a leading byte-order mark, and each line ends in CRLF whatever the template used. The
 * tag cases trace the filler's grammar; the other tests check the order of questions and the
 * failure texts for a template or report that cannot be opened, read or written.
 */
#include "reports/reporter.h"

#include "tests/foundation/scratch_files.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Expected at the head of every report, even one filled from an empty template, where it is the
// whole file.
const std::string bom = "\xEF\xBB\xBF";

// Answers "[code]", and two codes with texts that show the encoding and a NUL.
class EchoWriter : public reporter {
public:
    using reporter::reporter;
    // Pushing each code in the order it is asked lets a test see a code that stands twice asked
    // twice.
    QString textOfParam(int code) override {
        asked.push_back(code);
        if (code == 77) return QStringLiteral("Łódź");
        // The length 12 keeps the NUL and the text after it inside the QString; the TextEndsAtNul
        // case expects only the part before the NUL in the report.
        if (code == 99) return QString::fromLatin1("kept\0dropped", 12);
        return QLatin1Char('[') + QString::number(code) + QLatin1Char(']');
    }
    std::vector<int> asked;
};

// Converts a scratch path into the path type the constructor and createReport take.
KZ::path_parts pathOf(const std::string& path) {
    return KZ::path_parts(KZ::string8(path));
}

struct FillCase {
    const char* name;
    std::string templateBytes;
    std::string output;  // after the byte-order mark
};

// Lets gtest name a failing case by its name instead of dumping its raw template bytes.
void PrintTo(const FillCase& fillCase, std::ostream* out) {
    *out << fillCase.name;
}

class ReporterFill : public test::ScratchFileTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(ReporterFill, WritesTheTemplateWithEveryTagReplaced) {
    const FillCase& c = GetParam();
    store(path("page.html"), c.templateBytes);
    EchoWriter writer(pathOf(path("page.html")));

    EXPECT_TRUE(writer.createReport(pathOf(path("report_0.html"))).ok());
    EXPECT_EQ(stored(path("report_0.html")), bom + c.output);
}

// Worked readings of the grammar: "~  42;" skips blanks and takes a sign, "~12ab;" stops at the
// letters and keeps "z", "~abc;" and a lone tilde at line end give 0, a tag without ";" eats the
// rest of its line, and 99999999999 clamps to 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Tags, ReporterFill,
    ::testing::Values(FillCase{"TextTagPercent", "Rider ~10;%\n", "Rider [10]%\r\n"},
                      FillCase{"DoubleTildeBetweenNumbers", "5~~6\n", "5~6\r\n"},
                      FillCase{"DoubleTildeBeforeDigits", "~~12;\n", "~12;\r\n"},
                      FillCase{"TagEndsLine", "a~5;\nb\n", "a[5]\r\nb\r\n"},
                      FillCase{"EmptyLinesStay", "a\n\n\nb\n", "a\r\n\r\n\r\nb\r\n"},
                      FillCase{"LastLineWithoutLineEnd", "a\nlast", "a\r\nlast\r\n"},
                      FillCase{"TagWithoutSemicolonRunsToTheEnd", "x~7 and more\ny\n", "x[7]\r\ny\r\n"},
                      FillCase{"TildeLastOnLine", "end~\n", "end[0]\r\n"},
                      FillCase{"BlanksAndSign", "~  42;|~-3;|~+8;\n", "[42]|[-3]|[8]\r\n"},
                      FillCase{"DigitsThenLetters", "~12ab;z\n", "[12]z\r\n"},
                      FillCase{"NoDigits", "~abc;z\n", "[0]z\r\n"},
                      FillCase{"CodesClampedToInt", "~99999999999;~-99999999999;\n", "[2147483647][-2147483648]\r\n"},
                      FillCase{"CrLfTemplate", "a~1;\r\nb\r\n", "a[1]\r\nb\r\n"},
                      FillCase{"Utf8KeptBothWays", "café ~77;\n", "café Łódź\r\n"},
                      FillCase{"TextEndsAtNul", "<~99;>\n", "<kept>\r\n"}, FillCase{"EmptyTemplate", "", ""}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

class ReporterTest : public test::ScratchFileTest {};

TEST_F(ReporterTest, AsksForEveryTagInFileOrderEvenACodeStandingTwice) {
    store(path("page.html"), "~2;x~1;\n~2;\n~~3;\n");
    EchoWriter writer(pathOf(path("page.html")));

    ASSERT_TRUE(writer.createReport(pathOf(path("report_0.html"))).ok());
    // "~~3;" is an escaped tilde, so the code 3 is never asked.
    EXPECT_EQ(writer.asked, (std::vector<int>{2, 1, 2}));
}

TEST_F(ReporterTest, AMissingTemplateCreatesNoOutput) {
    EchoWriter writer(pathOf(path("missing.html")));

    EXPECT_EQ(reporter::failureText(writer.createReport(pathOf(path("report_0.html")))),
              QStringLiteral("A template file for this report cannot be opened. Could not open \"%1\": "
                             "No such file or directory")
                  .arg(QString::fromStdString(path("missing.html"))));
    // A template that cannot be opened leaves no report file behind.
    EXPECT_FALSE(std::filesystem::exists(path("report_0.html")));
}

TEST_F(ReporterTest, AnOutputFolderThatDoesNotExistCannotBeOpened) {
    store(path("page.html"), "a\n");
    EchoWriter writer(pathOf(path("page.html")));

    EXPECT_EQ(reporter::failureText(writer.createReport(pathOf(path("no folder/report_0.html")))),
              QStringLiteral("The report file cannot be opened. Could not create \"%1\": No such file or directory")
                  .arg(QString::fromStdString(path("no folder/report_0.html"))));
    EXPECT_TRUE(writer.asked.empty());
}

TEST_F(ReporterTest, ATemplateThatCannotBeReadOrAReportThatCannotBeWrittenIsAnError) {
    // A folder opens but cannot be read; a full device takes the file but not its bytes.
    std::filesystem::create_directory(path("folder.html"));
    store(path("page.html"), "a~1;\n");
    EchoWriter unreadable(pathOf(path("folder.html")));
    EchoWriter unwritable(pathOf(path("page.html")));

    EXPECT_EQ(reporter::failureText(unreadable.createReport(pathOf(path("report_0.html")))),
              QStringLiteral("Creating the report file generated an error. Could not read \"%1\": Is a directory")
                  .arg(QString::fromStdString(path("folder.html"))));
    // Read and write failures share one leading sentence; only the "Could not" clause and the
    // system's error text tell them apart.
    EXPECT_EQ(reporter::failureText(unwritable.createReport(pathOf("/dev/full"))),
              QStringLiteral("Creating the report file generated an error. Could not write \"/dev/full\": "
                             "No space left on device"));
}

}  // namespace
}  // namespace quarn
