#pragma once
// The report templates as the build stages them into the seed: which page of
// which family is filled by which page writer, and into how many pages.

#include <QString>

#include <cctype>
#include <string>

namespace quarn::test {

// The seed folder the build stages (templates, report resources).
inline QString stagedSeedFolder() { return QStringLiteral(QUARN_SEED_STAGE) + QLatin1Char('/'); }
inline QString stagedResourcesFolder() { return stagedSeedFolder() + QStringLiteral("Resources/ReportResources/"); }
inline QString stagedTemplateFolder(const char* family) {
    return stagedSeedFolder() + QStringLiteral("Resources/ReportTemplates/") + QString::fromLatin1(family) +
           QStringLiteral("/English_USA/");
}

enum class PageWriter { Cover, Kro, Bilateral, Snapshot, LegacyAssessment, CurrentAssessment };

struct TemplatePage {
    const char* family;
    const char* file;
    PageWriter writer;
    int pages;  // the designed number of PDF pages, at A4 and at Letter
};

inline const TemplatePage templatePages[] = {
    {"Legacy_Reports", "cover_page.html", PageWriter::Cover, 1},
    {"Legacy_Reports", "report_bike_t_road.html", PageWriter::Kro, 2},
    {"Legacy_Reports", "report_bike_t_tt.html", PageWriter::Kro, 2},
    {"Legacy_Reports", "report_bike_t_mtn.html", PageWriter::Kro, 2},
    {"Legacy_Reports", "report_fit_bilateral.html", PageWriter::Bilateral, 2},
    {"Legacy_Reports", "report_views_t.html", PageWriter::Snapshot, 1},
    {"Legacy_Reports", "report_assessment_t.html", PageWriter::LegacyAssessment, 1},
    {"Tarvel_Reports", "cover_page.html", PageWriter::Cover, 1},
    {"Tarvel_Reports", "report_bike_t_road.html", PageWriter::Kro, 2},
    {"Tarvel_Reports", "report_bike_t_tt.html", PageWriter::Kro, 2},
    {"Tarvel_Reports", "report_bike_t_mtn.html", PageWriter::Kro, 2},
    {"Tarvel_Reports", "report_fit_bilateral.html", PageWriter::Bilateral, 2},
    {"Tarvel_Reports", "report_views_t.html", PageWriter::Snapshot, 1},
    {"Tarvel_Reports", "report_assessment_a4_t.html", PageWriter::CurrentAssessment, 3},
    {"Tarvel_Reports", "report_assessment_letter_t.html", PageWriter::CurrentAssessment, 3},
};

inline std::string templateName(const TemplatePage& page) {
    std::string name = std::string(page.family) + "_" + page.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace quarn::test
