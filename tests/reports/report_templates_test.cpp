// The report templates and definition files as the seed ships them: what a
// template may hold, and that the definitions name every measurement.

#include "tests/reports/report_templates.h"
#include "core/records/bike_frame.h"
#include "core/records/user_client.h"
#include "digitizing/bike_fit_codes.h"
#include "digitizing/bike_measurement_table.h"
#include "motion/pose_codes.h"
#include "reports/definitions/measurement_definitions.h"
#include "tests/support/outside_programs.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <set>
#include <utility>

#include <vector>

namespace quarn {
namespace {

using test::PageWriter;
using test::TemplatePage;

// The codes of the tags of a template, by the filler's grammar ("~~" is a
// tilde); a tag that is not plain digits up to its ";" gives -1.
std::vector<int> tagCodes(const QString& html) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    std::vector<int> codes;
    for (const QString& line : html.split(QLatin1Char('\n'))) {
        for (int at = line.indexOf(QLatin1Char('~')); at >= 0; at = line.indexOf(QLatin1Char('~'), at)) {
            if (line.mid(at + 1, 1) == QStringLiteral("~")) {
                at += 2;
                continue;
            }
            int end = line.indexOf(QLatin1Char(';'), at);
            if (end < 0) end = line.size();
            const QString tag = line.mid(at + 1, end - at - 1);
            codes.push_back(digits.match(tag).hasMatch() ? tag.toInt() : -1);
            at = end;
        }
    }
    return codes;
}

// The codes a page's writer answers from its records rather than with its own
// unknown-code text.
bool answers(PageWriter writer, int code) {
    switch (writer) {
        case PageWriter::LegacyAssessment:
            return code < 300 || code >= 80000;  // the program, the client, the exercises
        case PageWriter::CurrentAssessment:
            return code < 20 || code >= 80000;  // the program, the assessment's pages
        default:
            return code >= 0;
    }
}

QString readText(const QString& path) {
    return QString::fromUtf8(test::fileBytes(path));
}

class TemplateFileTest : public ::testing::TestWithParam<TemplatePage> {};

TEST_P(TemplateFileTest, IsSelfContainedUtf8WithOnlyTheCodesItsWriterAnswers) {
    const TemplatePage& page = GetParam();
    const QString path = test::stagedTemplateFolder(page.family) + QString::fromLatin1(page.file);
    const QByteArray bytes = test::fileBytes(path);
    ASSERT_FALSE(bytes.isEmpty()) << path.toStdString();
    const QString html = QString::fromUtf8(bytes);
    EXPECT_EQ(html.toUtf8(), bytes) << "not UTF-8";
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_FALSE(html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QStringLiteral("javascript:"), Qt::CaseInsensitive));
    EXPECT_TRUE(html.contains(QStringLiteral("<link rel=\"stylesheet\" href=\"~16;report.css\">")));

    // Everything a page loads comes through a code: the report resources (16),
    // the site logo (415) or a picture the writer made.
    static const QRegularExpression loaded(
        QStringLiteral("(?:src|href)\\s*=\\s*\"([^\"]*)\"|url\\(\\s*'?([^')]*)'?\\s*\\)"));
    int loads = 0;
    for (auto it = loaded.globalMatch(html); it.hasNext(); ++loads) {
        const auto match = it.next();
        const QString target = match.captured(1) + match.captured(2);
        EXPECT_TRUE(target.startsWith(QLatin1Char('~'))) << target.toStdString();
    }
    EXPECT_GT(loads, 0);

    const std::vector<int> codes = tagCodes(html);
    EXPECT_FALSE(codes.empty());
    for (int code : codes) EXPECT_TRUE(answers(page.writer, code)) << code;

    // Every resource a page names is in the seed's report resources.
    static const QRegularExpression resource(QStringLiteral("~16;([^\"')]+)"));
    for (auto it = resource.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(QFileInfo(test::stagedResourcesFolder() + name).isFile()) << name.toStdString();
    }
}

TEST(ReportStyleSheet, SetsTheEmbeddedFontAndLoadsNothing) {
    const QString css = readText(test::stagedResourcesFolder() + QStringLiteral("report.css"));
    EXPECT_TRUE(css.contains(QStringLiteral("font-family: \"DejaVu Sans\";")));
    EXPECT_FALSE(css.contains(QStringLiteral("url(")));
    EXPECT_FALSE(css.contains(QStringLiteral("@import")));
}

INSTANTIATE_TEST_SUITE_P(Seed, TemplateFileTest, ::testing::ValuesIn(test::templatePages),
                         [](const ::testing::TestParamInfo<TemplatePage>& info) {
                             return test::templateName(info.param);
                         });

// A list of names as the catalogue gives them.
template <class Catalogue>
QStringList listedNames(const Catalogue& catalogue) {
    QStringList names;
    for (const auto& entry : catalogue)
        if (entry.isListed()) names << catalogue.title(entry);
    return names;
}

struct DefinitionCase {
    const char* family;
    bool bike;
    bool letter;
};

// Each listed entry as a reader finds it: its title followed by its description.
template <class Catalogue>
QStringList listedEntries(const Catalogue& catalogue) {
    QStringList entries;
    for (const auto& entry : catalogue)
        if (entry.isListed()) entries << (catalogue.title(entry) + ' ' + catalogue.description(entry)).simplified();
    return entries;
}

class DefinitionFileTest : public ::testing::TestWithParam<DefinitionCase> {
protected:
    static QString pdf() {
        const DefinitionCase& c = GetParam();
        const QString name = c.bike ? (c.letter ? bikeLetterDefinitionsFileName : bikeDefinitionsFileName)
                                    : (c.letter ? cyclistLetterDefinitionsFileName : cyclistDefinitionsFileName);
        return test::stagedTemplateFolder(c.family) + name;
    }
};

TEST_P(DefinitionFileTest, IsOfItsPaperSizeAndNamesEveryMeasurementOfItsCatalogue) {
    const DefinitionCase& c = GetParam();
    const QString pdf = DefinitionFileTest::pdf();
    const QString paper = c.letter ? QStringLiteral("(letter)") : QStringLiteral("(A4)");
    EXPECT_TRUE(test::pdfInfo(pdf, QStringLiteral("Page size")).contains(paper)) << pdf.toStdString();
    const QStringList names = c.bike ? listedNames(bikeFitCodes()) : listedNames(poseCodes());
    EXPECT_EQ(names.size(), c.bike ? 27 : 34);
    const QString text = test::pdfText(pdf).simplified();
    for (const QString& name : names) EXPECT_TRUE(text.contains(name)) << name.toStdString();
}

// A page break never falls inside an entry: each entry is read whole on one page.
TEST_P(DefinitionFileTest, NoEntryIsCutByAPageBreak) {
    QStringList pages = test::pdfText(pdf()).split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 2);
    for (QString& page : pages) page = page.simplified();
    const QStringList entries = GetParam().bike ? listedEntries(bikeFitCodes()) : listedEntries(poseCodes());
    for (const QString& entry : entries) {
        EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [&](const QString& page) { return page.contains(entry); }))
            << pdf().toStdString() << ": " << entry.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seed, DefinitionFileTest,
    ::testing::Values(DefinitionCase{"Legacy_Reports", true, false}, DefinitionCase{"Legacy_Reports", false, false},
                      DefinitionCase{"Tarvel_Reports", true, false}, DefinitionCase{"Tarvel_Reports", false, false},
                      DefinitionCase{"Legacy_Reports", true, true}, DefinitionCase{"Legacy_Reports", false, true},
                      DefinitionCase{"Tarvel_Reports", true, true}, DefinitionCase{"Tarvel_Reports", false, true}));

// Every listed bike measurement has its picture among the report resources.
TEST(BikeDefinitionPictures, EveryListedMeasurementHasAStagedPicture) {
    for (const BikeFitCode& entry : bikeFitCodes()) {
        if (!entry.isListed()) continue;
        const QString picture = bikeMeasurementPicture(entry.code);
        EXPECT_FALSE(picture.isEmpty()) << entry.code;
        EXPECT_TRUE(QFileInfo(test::stagedResourcesFolder() + picture).isFile()) << picture.toStdString();
    }
}

// A bike page's measurement rows are the measurement table's rows for the frame
// classes it serves: the same names, each with the code the table shows for
// that class, so the paper and the Show Values screen cannot disagree.
struct BikePageCase {
    const char* file;
    int frameClass;
};

using LabelledCodes = std::set<std::pair<QString, int>>;

LabelledCodes measurementRows(const QString& html) {
    static const QRegularExpression row(QStringLiteral("<td>([^<]+)</td><td class=\"value\">~([0-9]+);</td>"));
    LabelledCodes rows;
    for (auto it = row.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        rows.insert({match.captured(1), match.captured(2).toInt()});
    }
    return rows;
}

LabelledCodes tableRows(int frameClass) {
    UserClient client;
    BikeFrame frame(&client);
    frame.setFrameClass(frameClass);
    const BikeMeasurementInit table(nullptr, &frame);
    LabelledCodes rows;
    for (int i = 0; i < BikeMeasurementInit::measurementCount; ++i) {
        const SessionMeasurement& measurement = table.measurement(i);
        if (!measurement.name.isEmpty()) rows.insert({measurement.name, measurement.id});
    }
    return rows;
}

class BikePageTest : public ::testing::TestWithParam<BikePageCase> {};

TEST_P(BikePageTest, RowsAreTheMeasurementTableOfItsClass) {
    const BikePageCase& c = GetParam();
    const LabelledCodes expected = tableRows(c.frameClass);
    ASSERT_GE(expected.size(), 11u);
    for (const char* family : {"Legacy_Reports", "Tarvel_Reports"}) {
        const QString path = test::stagedTemplateFolder(family) + QString::fromLatin1(c.file);
        const LabelledCodes rows = measurementRows(readText(path));
        for (const auto& [label, code] : rows)
            EXPECT_TRUE(expected.count({label, code}))
                << path.toStdString() << ": " << label.toStdString() << " ~" << code;
        for (const auto& [label, code] : expected)
            EXPECT_TRUE(rows.count({label, code}))
                << path.toStdString() << " lacks " << label.toStdString() << " ~" << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Seed, BikePageTest,
                         ::testing::Values(BikePageCase{"report_bike_t_road.html", 0},
                                           BikePageCase{"report_bike_t_tt.html", 1},
                                           BikePageCase{"report_bike_t_mtn.html", 2},
                                           BikePageCase{"report_bike_t_tt.html", 3}));

}  // namespace
}  // namespace quarn
