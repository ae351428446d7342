#pragma once
// The pages of a client's report as the fitter ticked them: which writer fills
// each page from which template, on what paper, and what each page may show.
// The records are read again as each page is made.

#include "reports/cover_ranges.h"
#include "reports/report_pipeline.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace quarn {

class ActivityKroData;
struct MotionPair;
struct SnapshotPair;

// Where the pages come from: the operator's settings, the session's and the
// records the report is about.
struct ReportSettings {
    QString templateFolder;  // the operator's template folder, as stored
    QString pageSize;        // the operator's page size, as stored
    bool tarvelFitter = false;
    QString sessionFolder;
    int frameClass = 0;  // the session's bike frame class
    QString resourcesFolder;
    QString siteLogo;       // empty: none
    ReportRecords records;
};

// What the fitter ticked, besides the cover, which every report has. The records
// are not owned and must outlive the run.
struct ReportContents {
    bool assessment = true;
    std::vector<const ActivityKroData*> kros;
    std::vector<MotionPair*> bilaterals;  // the writer puts freshly read captures into the pair
    std::vector<const SnapshotPair*> snapshots;
    bool kroDefinitions = false;
    bool poseDefinitions = false;
};

struct ReportPlan {
    std::vector<ReportPage> pages;
    QStringList definitions;
    // When the session's assessment is of the family the fitter's templates do
    // not print: the question's text, and no report is made.
    QString incompatibleAssessment;
};

// "Letter", as stored, is Letter; any other text is A4.
PageSize reportPageSize(const QString& stored);

// Whether the session folder holds an assessment of either family.
bool sessionHasAssessment(const QString& sessionFolder);

ReportPlan planReport(const ReportContents& contents, const ReportSettings& settings);

}  // namespace quarn
