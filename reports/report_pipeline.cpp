#include "reports/report_pipeline.h"

#include "core/records/record_io.h"
#include "reports/report_programs.h"
#include "reports/reporter.h"

#include "foundation/string8.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace quarn {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("ReportPipeline", text);
}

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

QString fillReportPage(reporter& writer, const QString& htmlPath) {
    const KZ::file_result filled = writer.createReport(KZ::path_parts(KZ::string8(htmlPath.toUtf8().toStdString())));
    if (!filled) return reporter::failureText(filled);
    // A record or picture the writer could not use leaves the page unfit to show.
    return writer.failure();
}

ReportPipeline::ReportPipeline(const ReportPrograms& programs, QString workFolder)
    : programs_(programs), workFolder_(QDir(workFolder).absolutePath()) {}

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
    if (observer_) observer_(step);
}

void ReportPipeline::removeWorkFiles() const {
    // Only the run's own files: the folder holds the operator files and much else.
    static const QRegularExpression workFile(QStringLiteral("^(report_[0-9]+\\.(html|pdf)|mergeCmd\\.txt)$"));
    const QDir folder(workFolder_);
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (!workFile.match(name).hasMatch()) continue;
        // One left behind does no harm: a page's PDF is removed again right before
        // its conversion, and only this run's pages are joined.
        if (!QFile::remove(folder.filePath(name))) qWarning().noquote() << "Error removing file: " + folder.filePath(name);
    }
}

ReportFailure ReportPipeline::fail(const QString& page, const QString& reason) const {
    qWarning().noquote() << QStringLiteral("Report failed at %1: %2").arg(page, reason);
    show(ReportStep::Failed);
    return {page, reason};
}

ReportFailure ReportPipeline::run(const std::vector<ReportPage>& pages, const QStringList& definitions,
                                  const QString& outputPath) const {
    show(ReportStep::Preparing);
    removeWorkFiles();

    QStringList pdfs;
    int number = 0;
    for (ReportStep step : pageSteps) {
        show(step);
        for (const ReportPage& page : pages) {
            if (page.step != step) continue;
            qDebug().noquote() << "template path: " + page.templatePath;
            PdfPage pdfPage{htmlPath(number), pdfPath(number), page.pageSize, page.margins, page.readablePaths};
            const QString filled = page.fill ? page.fill(pdfPage.htmlPath) : tr("The page has no writer.");
            if (!filled.isEmpty()) return fail(page.name, filled);
            if (const KZ::file_result converted = programs_.convertPage(pdfPage); !converted)
                return fail(page.name, toQString(converted.text()));
            pdfs << pdfPage.pdfPath;
            ++number;
        }
    }

    show(ReportStep::Merging);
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
