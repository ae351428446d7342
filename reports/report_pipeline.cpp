/*
 * Turns a list of report pages into one PDF. run removes old work files, sorts the pages into
 * report order and starts up to concurrentPages_ worker threads. Each worker takes the next page
 * number from a shared counter, fills that page's HTML and converts it to PDF. PageOutcomes
 * collects each page's result and progress under one mutex, and the calling thread waits for the
 * pages in report order, passing progress to the observer. The first page in order that fails
 * stops the run. Otherwise the page PDFs and the definition documents are merged through
 * ReportPrograms. The text and percent helpers turn progress into what a window shows.
 */
#include "reports/report_pipeline.h"

#include "core/records/record_io.h"
#include "reports/report_programs.h"
#include "reports/reporter.h"

#include "foundation/string8.h"
#include "platform/parallel_work.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace quarn {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ReportPipeline", text);
}

// The page steps in report order. run collects only pages whose step is listed here, so a page
// with any other step is never made.
constexpr ReportStep pageSteps[] = {ReportStep::Cover, ReportStep::Assessment, ReportStep::Kro, ReportStep::Pose,
                                    ReportStep::Snapshot};

}  // namespace

QString reportStepText(ReportStep step) {
    switch (step) {
        case ReportStep::Preparing: return QStringLiteral("Preparing reports");
        case ReportStep::Cover: return QStringLiteral("Creating cover page");
        case ReportStep::Assessment: return QStringLiteral("Creating assessment report");
        case ReportStep::Kro: return QStringLiteral("Creating kro reports");
        case ReportStep::Pose: return QStringLiteral("Creating pose reports");
        case ReportStep::Snapshot: return QStringLiteral("Creating snapshot reports");
        case ReportStep::Merging: return QStringLiteral("Merging reports");
        case ReportStep::Finished: return QStringLiteral("Report finished");
        case ReportStep::Failed: return QStringLiteral("Report failed");
    }
    // Reached only for a value outside the named enumerators.
    return {};
}

int reportStepPercent(ReportStep step) {
    switch (step) {
        case ReportStep::Preparing: return 0;
        case ReportStep::Cover: return 15;
        case ReportStep::Assessment: return 30;
        case ReportStep::Kro: return 45;
        case ReportStep::Pose: return 60;
        case ReportStep::Snapshot: return 75;
        case ReportStep::Merging: return 90;
        case ReportStep::Finished: return 100;
        case ReportStep::Failed: return -1;
    }
    return -1;
}

QString reportProgressText(const ReportProgress& progress) {
    const QString step = reportStepText(progress.step);
    // Outside the page steps pageCount is 0, so only the step text is shown; otherwise, for
    // example, "Creating kro reports, 3 of 8 pages done".
    if (progress.pageCount <= 0) return step;
    return QStringLiteral("%1, %2 of %3 %4 done")
        .arg(step)
        .arg(progress.pagesDone)
        .arg(progress.pageCount)
        .arg(progress.pageCount == 1 ? QStringLiteral("page") : QStringLiteral("pages"));
}

int reportProgressPercent(const ReportProgress& progress) {
    if (progress.pageCount <= 0) return reportStepPercent(progress.step);
    const int first = reportStepPercent(ReportStep::Cover);
    const int merging = reportStepPercent(ReportStep::Merging);
    // Multiplying before dividing keeps integer precision. With 3 of 8 pages done: 15 + 75 * 3 / 8
    // = 15 + 225 / 8 = 15 + 28 = 43.
    return first + (merging - first) * progress.pagesDone / progress.pageCount;
}

QString fillReportPage(reporter& writer, const QString& htmlPath) {
    const KZ::file_result filled = writer.createReport(KZ::path_parts(KZ::string8(htmlPath.toUtf8().toStdString())));
    // A failure from createReport itself takes precedence over any failure the writer recorded
    // while filling.
    if (!filled) return reporter::failureText(filled);
    // A record or picture the writer could not use leaves the page unfit to show.
    return writer.failure();
}

QString pagePicturePath(const QString& htmlPath, const QString& name) {
    QString base = htmlPath;
    // For example "/w/report_3.html" with "snapshot1.png" gives "/w/report_3_snapshot1.png".
    // removeWorkFiles only matches such names when the picture name is letters and digits followed
    // by ".png".
    if (base.endsWith(QStringLiteral(".html"))) base.chop(5);
    return base + QLatin1Char('_') + name;
}

// The folder is made absolute once, so every path derived from it is absolute too.
ReportPipeline::ReportPipeline(const ReportPrograms& programs, QString workFolder)
    : programs_(programs),
      workFolder_(QDir(workFolder).absolutePath()),
      concurrentPages_(static_cast<int>(platform::usableCores())) {}

QString ReportPipeline::htmlPath(int number) const {
    return workFolder_ + QStringLiteral("/report_%1.html").arg(number);
}

QString ReportPipeline::pdfPath(int number) const {
    return workFolder_ + QStringLiteral("/report_%1.pdf").arg(number);
}

QString ReportPipeline::mergeListPath() const {
    return workFolder_ + QStringLiteral("/mergeCmd.txt");
}

void ReportPipeline::show(ReportStep step) const {
    show(ReportProgress{step, 0, 0});
}

void ReportPipeline::show(const ReportProgress& progress) const {
    // Without an observer the progress is simply dropped.
    if (observer_) observer_(progress);
}

void ReportPipeline::removeWorkFiles() const {
    // Only the run's own files: the folder holds the operator files and much else.
    static const QRegularExpression workFile(
        QStringLiteral("^(report_[0-9]+(\\.(html|pdf)|_[A-Za-z0-9]+\\.png)|mergeCmd\\.txt)$"));
    const QDir folder(workFolder_);
    // Hidden and system entries are listed too, so work files with those attributes are also
    // removed.
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!workFile.match(name).hasMatch()) continue;
        // One left behind does no harm: a page's PDF is removed again right before
        // its conversion, and only this run's pages are joined.
        if (!QFile::remove(folder.filePath(name))) qWarning().noquote() << "Error removing file: " + folder.filePath(name);
    }
}

// Logs the failure, reports the Failed step to the observer and hands the failure back to run's
// caller.
ReportFailure ReportPipeline::fail(const QString& page, const QString& reason) const {
    qWarning().noquote() << QStringLiteral("Report failed at %1: %2").arg(page, reason);
    show(ReportStep::Failed);
    return {page, reason};
}

QString ReportPipeline::makePage(const ReportPage& page, int number) const {
    qDebug().noquote() << "template path: " + page.templatePath;
    // The page's number fixes its HTML and PDF paths, so pages made at the same time never share a
    // file.
    PdfPage pdfPage{htmlPath(number), pdfPath(number), page.pageSize, page.margins, page.readablePaths};
    // The pictures the writer draws are added to the readable paths, so the converter can load
    // them when local file access is otherwise blocked.
    for (const QString& picture : page.pictures) pdfPage.readablePaths << pagePicturePath(pdfPage.htmlPath, picture);
    const QString filled = page.fill ? page.fill(pdfPage.htmlPath) : tr("The page has no writer.");
    // A page whose fill failed is never converted.
    if (!filled.isEmpty()) return filled;
    if (const KZ::file_result converted = programs_.convertPage(pdfPage); !converted)
        return toQString(converted.text());
    return {};
}

namespace {

// The outcomes of the pages of one run, filled in by the threads that make them
// and awaited in report order, and the progress each page begun and done makes.
class PageOutcomes {
public:
    // One failure slot and one done flag for each page, indexed by its place in report order.
    explicit PageOutcomes(std::vector<ReportStep> steps)
        : steps_(std::move(steps)), failures_(steps_.size()), done_(steps_.size(), false) {}

    void begin(std::size_t page) {
        {
            const std::lock_guard<std::mutex> lock(guard_);
            // Threads may begin their pages out of order; the last in report
            // order is shown.
            lastBegun_ = std::max(lastBegun_, page);
            // If page 2 begins before page 1, the step stays at page 2's step when page 1 begins,
            // so the shown step never moves backwards.
            current_.step = steps_[lastBegun_];
            // A copy of current_ is queued, so each progress entry keeps the values it had when
            // the event happened.
            news_.push_back(current_);
        }
        // The waiter is notified after the lock is released, so it can take the lock straight
        // away.
        changed_.notify_all();
    }
    void set(std::size_t page, QString failure) {
        {
            const std::lock_guard<std::mutex> lock(guard_);
            failures_[page] = std::move(failure);
            done_[page] = true;
            // pagesDone counts finished pages in any order, including pages marked done unmade
            // after a stop.
            ++current_.pagesDone;
            news_.push_back(current_);
        }
        changed_.notify_all();
    }
    // Waits until the page is made, handing `shown` the progress made meanwhile
    // in its order: empty when the page was made, else why not.
    QString await(std::size_t page, const std::function<void(const ReportProgress&)>& shown) {
        std::unique_lock<std::mutex> lock(guard_);
        for (;;) {
            // Wakes when the awaited page is done or new progress is queued.
            changed_.wait(lock, [&] { return done_[page] || !news_.empty(); });
            std::vector<ReportProgress> news;
            news.swap(news_);
            // The lock is released while the observer runs, so workers are not held up by it; the
            // swap keeps the entries in their original order.
            lock.unlock();
            for (const ReportProgress& progress : news) shown(progress);
            lock.lock();
            // Returns only once the page is done and no progress is left queued, so everything
            // that happened up to then is shown before the page's outcome is returned.
            if (done_[page] && news_.empty()) return failures_[page];
        }
    }

private:
    const std::vector<ReportStep> steps_;
    std::mutex guard_;
    std::condition_variable changed_;
    std::vector<QString> failures_;
    std::vector<bool> done_;
    std::size_t lastBegun_ = 0;
    // This initializer reads steps_, which is declared earlier and so already built; pageCount is
    // the number of pages.
    ReportProgress current_{ReportStep::Cover, 0, static_cast<int>(steps_.size())};
    std::vector<ReportProgress> news_;
};

}  // namespace

ReportFailure ReportPipeline::run(const std::vector<ReportPage>& pages, const QStringList& definitions,
                                  const QString& outputPath) const {
    show(ReportStep::Preparing);
    // Clears the previous run's files before any page is made.
    removeWorkFiles();

    // The report order: by step, then as given; a page's number is its place.
    std::vector<const ReportPage*> ordered;
    // Pages [Kro A, Cover, Kro B] get the numbers Cover 0, Kro A 1, Kro B 2.
    for (ReportStep step : pageSteps) {
        for (const ReportPage& page : pages)
            if (page.step == step) ordered.push_back(&page);
    }
    std::vector<ReportStep> orderedSteps;
    for (const ReportPage* page : ordered) orderedSteps.push_back(page->step);
    PageOutcomes outcomes(std::move(orderedSteps));
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    const auto work = [&] {
        // Each number comes from one atomic increment, so exactly one thread takes each page; a
        // thread stops once the counter passes the page count.
        for (std::size_t n = next++; n < ordered.size(); n = next++) {
            // Pages taken after a stop are marked done with no failure and are not made.
            if (stopped) {
                outcomes.set(n, QString());
                continue;
            }
            outcomes.begin(n);
            outcomes.set(n, makePage(*ordered[n], static_cast<int>(n)));
        }
    };
    std::vector<std::thread> workers;
    // No more threads than pages. With no pages no thread starts and the await loop is skipped.
    const std::size_t threads = std::min<std::size_t>(static_cast<std::size_t>(concurrentPages_), ordered.size());
    for (std::size_t t = 0; t < threads; ++t) workers.emplace_back(work);

    // The progress follows the pages as they are begun and done; the first page
    // in report order that failed stops the run, and pages not yet begun are left.
    ReportFailure failure;
    const auto shown = [this](const ReportProgress& progress) { show(progress); };
    for (std::size_t awaited = 0; awaited < ordered.size(); ++awaited) {
        // Waiting in report order means a failure is reported for the earliest failing page. If
        // page 3 fails first and page 1 fails later, the failure names page 1.
        if (QString reason = outcomes.await(awaited, shown); !reason.isEmpty()) {
            // Pages already begun still finish; pages not yet taken are skipped.
            stopped = true;
            failure = {ordered[awaited]->name, reason};
            break;
        }
    }
    // The workers use the local ordered, outcomes and counters by reference, so they are joined
    // before any return.
    for (std::thread& worker : workers) worker.join();
    if (failure.failed()) return fail(failure.page, failure.reason);

    QStringList pdfs;
    // Page numbers follow report order, so this list is already in that order.
    for (std::size_t n = 0; n < ordered.size(); ++n) pdfs << pdfPath(static_cast<int>(n));

    show(ReportStep::Merging);
    // A missing document is reported under its own name before the merge program is started.
    for (const QString& definition : definitions) {
        if (!QFileInfo(definition).isFile())
            return fail(QFileInfo(definition).fileName(), tr("The file %1 is missing.").arg(definition));
    }
    if (const KZ::file_result merged = programs_.merge(pdfs + definitions, mergeListPath(), outputPath); !merged)
        return fail(QFileInfo(outputPath).fileName(), toQString(merged.text()));
    show(ReportStep::Finished);
    return {};
}

}  // namespace quarn
