#pragma once
// Turns the pages of a client's report into one PDF file. Each page is filled by
// its writer into a numbered HTML work file ("report_<n>.html", its pictures
// "report_<n>_<name>") and converted into "report_<n>.pdf"; several pages are
// made at once, each from its own work files. The pages' PDF files, in report
// order, then the measurement-definition documents, are joined into the chosen
// file.
//
// Any failure stops the run: the chosen file stays as it was and the failure names
// the first page in report order that failed, and the reason. The run goes on in
// the calling thread (pages on threads of their own) and tells its observer each
// step and each page begun and done, from the calling thread, so a window can
// show how far it is.

#include "reports/pdf_converter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quarn {

class ReportPrograms;
class reporter;

// The steps of a run, in their order.
enum class ReportStep { Preparing, Cover, Assessment, Kro, Pose, Snapshot, Merging, Finished, Failed };

// What a progress window shows for a step, and how far the run is (0 to 100;
// -1 for a failure, which leaves the bar where it stood).
QString reportStepText(ReportStep step);
int reportStepPercent(ReportStep step);

// How far a run is: its step and, while the pages are made, how many of them
// are done. Several pages are made at once, so the step is the part of the page
// begun last.
struct ReportProgress {
    ReportStep step = ReportStep::Preparing;
    int pagesDone = 0;
    int pageCount = 0;  // 0 outside the pages' steps
};

// The step's text, followed by the pages done of the pages while they are made;
// the bar moves from the cover's place to the merge's as the pages are done.
QString reportProgressText(const ReportProgress& progress);
int reportProgressPercent(const ReportProgress& progress);

// One page of a report.
struct ReportPage {
    ReportStep step = ReportStep::Cover;  // the part it belongs to, Cover to Snapshot
    QString name;                         // names the page to the fitter
    QString templatePath;                 // logged as the page starts
    // Fills the page into the HTML file it is given; empty when done, else why not.
    std::function<QString(const QString& htmlPath)> fill;
    PageSize pageSize = PageSize::A4;
    PageMargins margins = PageMargins::Zero;
    QStringList readablePaths;  // the folders and files besides itself the page shows
    QStringList pictures;       // the names of the pictures its writer draws (pagePicturePath)
};

// The work file of the picture `name` of the page whose HTML file is `htmlPath`:
// "report_<n>_<name>" beside it.
QString pagePicturePath(const QString& htmlPath, const QString& name);

// Fills `writer`'s template into `htmlPath`: empty when the page is whole, else why not.
QString fillReportPage(reporter& writer, const QString& htmlPath);

struct ReportFailure {
    QString page;    // the page, or the document, that failed; empty when none did
    QString reason;  // empty when the report was written
    bool failed() const { return !reason.isEmpty(); }
};

class ReportPipeline {
public:
    // `programs` is not owned. The work files go into `workFolder`.
    ReportPipeline(const ReportPrograms& programs, QString workFolder);

    // Called at every step and, while the pages are made, as each page is begun
    // and done; Finished or Failed last.
    void setStepObserver(std::function<void(const ReportProgress&)> observer) { observer_ = std::move(observer); }

    // How many pages are made at once: the usable cores unless set; 1 makes them
    // one after another.
    void setConcurrentPages(int count) { concurrentPages_ = count < 1 ? 1 : count; }

    // Makes `pages` (in the order of their steps, then in the order given) and
    // joins them and then `definitions` into `outputPath`.
    ReportFailure run(const std::vector<ReportPage>& pages, const QStringList& definitions,
                      const QString& outputPath) const;

    QString htmlPath(int number) const;
    QString pdfPath(int number) const;
    QString mergeListPath() const;

private:
    void show(ReportStep step) const;
    void show(const ReportProgress& progress) const;
    // Fills and converts the page numbered `number`: empty when done, else why not.
    QString makePage(const ReportPage& page, int number) const;
    // Removes the work files of an earlier run.
    void removeWorkFiles() const;
    ReportFailure fail(const QString& page, const QString& reason) const;

    const ReportPrograms& programs_;
    QString workFolder_;
    std::function<void(const ReportProgress&)> observer_;
    int concurrentPages_;
};

}  // namespace quarn
