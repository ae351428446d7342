/*
 * Builds the pages of a report from what the fitter ticked: a cover, an assessment, bike
 * measurement, pose and snapshot pages, each with a template path, readable paths and a fill
 * function. The fill functions do the real work only when the pipeline calls them on its worker
 * threads, so each captures copies of what it needs rather than the settings. Planner keeps a
 * reference to the settings and builds the pages; planReport adds them in a fixed order. It
 * replaces every fill with an error when no template folder is set and adds definition PDFs that
 * match the page size. An assessment whose family does not match the fitter's setting returns an
 * empty plan with the message set.
 */
#include "reports/report_plan.h"

#include "assessment/assessment_activity_data.h"
#include "assessment/pelk_assessment.h"
#include "core/records/activity_kro_data.h"
#include "core/records/fixed_file_name.h"
#include "core/records/record_io.h"
#include "reports/motion_pair.h"
#include "reports/reporter_assessment.h"
#include "reports/reporter_bilateral.h"
#include "reports/reporter_cover.h"
#include "reports/reporter_kro.h"
#include "reports/reporter_pelk_assessment.h"
#include "reports/reporter_snapshot.h"
#include "reports/snapshot_pair.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace quarn {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ReportPlan", text);
}

// The messages set in incompatibleAssessment when the session's assessment file and the fitter's
// Tarvel setting do not match.
const QString legacyInTarvelFamily = QStringLiteral(
    "You have selected the Tarvel option in your fitter profile and are trying to create a non-Tarvel physical "
    "assessment report.  Either deselect the physical assessment or change your profile to a non-Tarvel fitter.");
const QString currentInLegacyFamily = QStringLiteral(
    "You have not selected the Tarvel option in your fitter profile and are trying to create a Tarvel physical "
    "assessment report.  Either deselect the physical assessment or change your profile to a Tarvel fitter");

KZ::path_parts pathParts(const QString& path) {
    return KZ::path_parts(toString8(path));
}

// The template files of the bike measurement page by the bike frame's class.
const char* kroTemplate(int frameClass) {
    // Classes 1 and 3 share one template. Any other value gives nullptr, which addKro turns into a
    // page that always fails.
    switch (frameClass) {
        case 0: return "report_bike_t_road.html";
        case 1:
        case 3: return "report_bike_t_tt.html";
        case 2: return "report_bike_t_mtn.html";
        default: return nullptr;
    }
}

// Reads a record file for one page, as it is on the disk now; empty when it
// read whole, else the file and why not.
QString readRecord(KZ::serializable_base& record, const QString& path) {
    // The read result converts to true when the whole file was read.
    record.set_file_name(toString8(path));
    const KZ::file_result read = record.read_file_result();
    if (read) return {};
    return tr("The file %1 cannot be read: %2").arg(path, toQString(read.reason()));
}

class Planner {
public:
    // Only a reference is kept, so a Planner must not outlive the settings; the pages it builds do
    // not depend on the settings this way.
    explicit Planner(const ReportSettings& settings) : settings_(settings) {}

    // A page of `step` filled from the template file `templateName`; the page
    // shows the template and resource folders, the site logo and `pictures`,
    // which its writer draws into its own work files.
    ReportPage page(ReportStep step, const QString& name, const QString& templateName,
                    const QStringList& pictures = {}) const {
        ReportPage page;
        page.step = step;
        page.name = name;
        page.templatePath = templatePath(templateName);
        // Any stored size other than "Letter" gives A4.
        page.pageSize = reportPageSize(settings_.pageSize);
        for (const QString& path : {settings_.templateFolder, settings_.resourcesFolder, settings_.siteLogo}) {
            // Empty settings are skipped, so the converter is never given an empty readable path.
            if (!path.isEmpty()) page.readablePaths << path;
        }
        page.pictures = pictures;
        return page;
    }

    QString templatePath(const QString& name) const {
        QString folder = settings_.templateFolder;
        // With the folder "/t", "cover_page.html" becomes "/t/cover_page.html"; an empty folder
        // would give "/cover_page.html", which planReport guards against.
        if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
        return folder + name;
    }

    // Fills the page with the writer `makeWriter` makes for the page's template
    // and the paths of its pictures in the order the page names them.
    template <class MakeWriter>
    static void fillWith(ReportPage& page, MakeWriter makeWriter) {
        // The picture paths depend on the page's number, which is known only when the pipeline
        // calls fill, so they are built inside the lambda.
        page.fill = [makeWriter, templatePath = page.templatePath, pictures = page.pictures](const QString& htmlPath) {
            QStringList picturePaths;
            for (const QString& picture : pictures) picturePaths << pagePicturePath(htmlPath, picture);
            // A new writer is made for each call, so no writer is shared between threads.
            auto writer = makeWriter(pathParts(templatePath), picturePaths);
            return fillReportPage(writer, htmlPath);
        };
    }

    // The assessment page, if the session has an assessment; false when its
    // family does not match the fitter's templates.
    bool addAssessment(ReportPlan& plan) const {
        const QString folder = settings_.sessionFolder + QLatin1Char('/');
        const QString name = tr("Physical assessment");
        // The legacy file is checked first, so when both kinds exist the legacy one is used.
        if (const QString legacy = findFixedFile(folder, QStringLiteral("info.assessment")); QFileInfo::exists(legacy)) {
            // A mismatch returns false, and planReport then clears every page it had planned.
            if (settings_.tarvelFitter) {
                plan.incompatibleAssessment = legacyInTarvelFamily;
                return false;
            }
            ReportPage assessment = page(ReportStep::Assessment, name, QStringLiteral("report_assessment_t.html"));
            assessment.fill = [legacy, records = settings_.records,
                               templatePath = assessment.templatePath](const QString& htmlPath) {
                // The record is read when the page is filled, not while planning, and so on the
                // worker thread.
                AssessmentActivityData record;
                if (QString failure = readRecord(record, legacy); !failure.isEmpty()) return failure;
                reporter_assessment writer(records, &record, pathParts(templatePath));
                return fillReportPage(writer, htmlPath);
            };
            plan.pages.push_back(std::move(assessment));
        } else if (const QString current = pelkAssessmentPath(settings_.sessionFolder); QFileInfo::exists(current)) {
            if (!settings_.tarvelFitter) {
                plan.incompatibleAssessment = currentInLegacyFamily;
                return false;
            }
            // The current assessment template comes in one file for each page size.
            const QString templateName = reportPageSize(settings_.pageSize) == PageSize::Letter
                                             ? QStringLiteral("report_assessment_letter_t.html")
                                             : QStringLiteral("report_assessment_a4_t.html");
            ReportPage assessment = page(ReportStep::Assessment, name, templateName);
            assessment.fill = [current, records = settings_.records,
                               templatePath = assessment.templatePath](const QString& htmlPath) {
                PelkAssessmentRecord record;
                if (QString failure = readRecord(record, current); !failure.isEmpty()) return failure;
                reporter_pelk_assessment writer(records, &record, pathParts(templatePath));
                return fillReportPage(writer, htmlPath);
            };
            plan.pages.push_back(std::move(assessment));
        } else {
            // A ticked part is never left out in silence.
            qWarning() << "ERROR: no assessment activity to create report from";
            // A ticked assessment with no saved file becomes a page that always fails, so the run
            // stops and names it.
            ReportPage missing = page(ReportStep::Assessment, name, QString());
            missing.fill = [](const QString&) { return tr("No assessment is saved in this session."); };
            plan.pages.push_back(std::move(missing));
        }
        return true;
    }

    void addKro(ReportPlan& plan, const ActivityKroData* kro) const {
        const QString name = tr("Bike measurements \"%1\"").arg(kro->title);
        const char* templateName = kroTemplate(settings_.frameClass);
        if (templateName == nullptr) {
            qWarning().noquote() << "Report: frame class unknown:" << settings_.frameClass;
            ReportPage unknown = page(ReportStep::Kro, name, QString());
            unknown.fill = [](const QString&) {
                return tr("The bike frame has no class, so there is no bike measurement page for it.");
            };
            plan.pages.push_back(std::move(unknown));
            return;
        }
        ReportPage page = this->page(ReportStep::Kro, name, QString::fromLatin1(templateName));
        // The record is read again: one changed or cut on the disk since it was
        // ticked never prints the values read then.
        page.fill = [path = toQString(kro->file_name()), frame = kro->bikeFrame(), records = settings_.records,
                     templatePath = page.templatePath](const QString& htmlPath) {
            // The frame captured at planning time is passed in, and the geometry is derived from
            // the freshly read points before the writer uses them.
            ActivityKroData record(frame);
            if (QString failure = readRecord(record, path); !failure.isEmpty()) return failure;
            record.geometry().DeriveGeometryFromData(record.bikePoints);
            reporter_kro writer(records, &record, pathParts(templatePath));
            return fillReportPage(writer, htmlPath);
        };
        plan.pages.push_back(std::move(page));
    }

    void addBilateral(ReportPlan& plan, MotionPair* pair) const {
        ReportPage page = this->page(ReportStep::Pose, tr("Pose page \"%1\"").arg(pair->title),
                                     QStringLiteral("report_fit_bilateral.html"),
                                     {QStringLiteral("kneeTracingImageLeft.png"), QStringLiteral("kneeTracingImageRight.png")});
        fillWith(page, [pair, records = settings_.records](const KZ::path_parts& path, const QStringList& pictures) {
            // The pictures come in the order named above: the left tracing first, then the right.
            return reporter_bilateral(records, pair, path, pictures[0], pictures[1]);
        });
        plan.pages.push_back(std::move(page));
    }

    void addSnapshot(ReportPlan& plan, const SnapshotPair* pair) const {
        ReportPage page = this->page(ReportStep::Snapshot, tr("Snapshot page \"%1\"").arg(pair->title),
                                     QStringLiteral("report_views_t.html"),
                                     {QStringLiteral("snapshot1.png"), QStringLiteral("snapshot2.png")});
        // The snapshot page keeps the converter's own margins instead of zero margins.
        page.margins = PageMargins::Default;
        page.fill = [pair, folder = settings_.sessionFolder, records = settings_.records,
                     templatePath = page.templatePath, pictures = page.pictures](const QString& htmlPath) {
            // The pictures as their files hold them now, like every record of the report.
            Snapshot top = pair->top;
            Snapshot bottom = pair->bottom;
            for (Snapshot* side : {&top, &bottom}) {
                // A side with no file name is not read and is drawn as it was copied.
                if (!side->fileName().isEmpty() && !side->read(folder, side->fileName()))
                    return tr("The file %1 cannot be read.").arg(QDir(folder).filePath(side->fileName()));
            }
            reporter_snapshot writer(records, &top, &bottom, pathParts(templatePath),
                                     pagePicturePath(htmlPath, pictures[0]), pagePicturePath(htmlPath, pictures[1]));
            return fillReportPage(writer, htmlPath);
        };
        plan.pages.push_back(std::move(page));
    }

private:
    const ReportSettings& settings_;
};

}  // namespace

PageSize reportPageSize(const QString& stored) {
    // An exact match only; an empty or unknown value gives A4.
    return stored == QStringLiteral("Letter") ? PageSize::Letter : PageSize::A4;
}

bool sessionHasAssessment(const QString& sessionFolder) {
    // An empty folder counts as no assessment without checking any file.
    if (sessionFolder.isEmpty()) return false;
    return QFileInfo::exists(findFixedFile(sessionFolder + QLatin1Char('/'), QStringLiteral("info.assessment"))) ||
           QFileInfo::exists(pelkAssessmentPath(sessionFolder));
}

ReportPlan planReport(const ReportContents& contents, const ReportSettings& settings) {
    const Planner planner(settings);
    ReportPlan plan;
    // The cover is always planned, with no records to read beyond the shared ones.
    ReportPage cover = planner.page(ReportStep::Cover, tr("Cover page"), QStringLiteral("cover_page.html"));
    Planner::fillWith(cover, [records = settings.records](const KZ::path_parts& path, const QStringList&) {
        return reporter_cover(records, path);
    });
    plan.pages.push_back(std::move(cover));
    // Only a ticked assessment is checked; a family mismatch returns no pages, only the message.
    if (contents.assessment && !planner.addAssessment(plan)) {
        plan.pages.clear();
        return plan;
    }
    // These are added in the order given; the pipeline sorts them by step anyway.
    for (const ActivityKroData* kro : contents.kros) planner.addKro(plan, kro);
    for (MotionPair* pair : contents.bilaterals) planner.addBilateral(plan, pair);
    for (const SnapshotPair* pair : contents.snapshots) planner.addSnapshot(plan, pair);
    if (settings.templateFolder.isEmpty()) {
        // Without a folder the template names would stand for files anywhere.
        for (ReportPage& page : plan.pages) {
            // Every fill is replaced, including those planned above, so the run fails at the first
            // page.
            page.fill = [](const QString&) { return tr("No report template folder is chosen in the fitter profile."); };
        }
    }
    // The documents come on both paper sizes, so a report is one size throughout.
    const bool letter = reportPageSize(settings.pageSize) == PageSize::Letter;
    if (contents.kroDefinitions) {
        // The definition documents are looked up in the template folder, like the templates.
        plan.definitions << planner.templatePath(letter ? QStringLiteral("Bike-Measurement-Definitions_V7_Letter.pdf")
                                                        : QStringLiteral("Bike-Measurement-Definitions_V7.pdf"));
    }
    if (contents.poseDefinitions) {
        plan.definitions << planner.templatePath(letter
                                                     ? QStringLiteral("Cyclist-Measurement-Definitions_V7_Letter.pdf")
                                                     : QStringLiteral("Cyclist-Measurement-Definitions_V7.pdf"));
    }
    return plan;
}

}  // namespace quarn
