/*
 * Builds report settings from the current operator, the session in context and the site, then
 * plans the report. If the plan names an incompatible assessment, it asks the fitter and stops.
 * Otherwise it runs the pipeline on a worker thread, while a nested event loop keeps the modal
 * progress window live. Step updates are queued to the interface thread. Once the loop quits, it
 * joins the thread, delivers pending updates and reports any failure before closing the window.
 */
#include "reports/pages/report_creation.h"

#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/record_context.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "core/records/user_operator.h"
#include "platform/clock.h"
#include "platform/gui/message_box.h"
#include "platform/outside_program.h"
#include "reports/pages/report_progress_window.h"
#include "reports/report_programs.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>

#include <thread>

namespace quarn {

namespace {

// These free functions have no QObject tr, so they translate under the "ReportCreation" context.
QString tr(const char* text) {
    return QCoreApplication::translate("ReportCreation", text);
}

ReportSettings settingsOf(const UserOperator& op) {
    const GlobalData* global = GlobalData::instance();
    const Session* session = contextSession();
    ReportSettings settings;
    settings.templateFolder = op.reportTemplateLocation;
    settings.pageSize = op.reportPageSize;
    settings.tarvelFitter = op.tarvelFitter;
    // Without a session in context, the folder, frame class and record fields keep their defaults.
    if (session != nullptr) {
        settings.sessionFolder = QFileInfo(toQString(session->file_name())).absolutePath();
        if (session->bikeFrame() != nullptr) settings.frameClass = session->bikeFrame()->frameClass();
        settings.records.session = session;
        settings.records.client = session->client();
        settings.records.bikeFrame = session->bikeFrame();
    }
    settings.resourcesFolder = global->reportResourcesFolder;
    settings.siteLogo = site::instance().shopLogoPath;
    settings.records.studio = &site::instance();
    // Captures the global pointer, so textOfParam is looked up each time the plan calls it.
    settings.records.programText = [global](int code) { return global->textOfParam(code); };
    return settings;
}

}  // namespace

void makeReport(QWidget* page, const QString& pdfPath, const ReportContents& contents) {
    const UserOperator* op = GlobalData::instance()->currentOperator;
    // Without a current operator, it returns without any message.
    if (op == nullptr) return;
    qDebug().noquote() << "profile page size: " + op->reportPageSize;

    const ReportPlan plan = planReport(contents, settingsOf(*op));
    if (!plan.incompatibleAssessment.isEmpty()) {
        platform::askQuestion(page, tr("Incompatible template"), plan.incompatibleAssessment, QMessageBox::Ok);
        return;
    }

    // The run goes on off the interface thread while this one keeps the window
    // painted and answering screen readers; the window is modal, so nothing the
    // pages are made from changes meanwhile.
    ReportProgressWindow window(page);
    window.setWindowModality(Qt::ApplicationModal);
    window.show();

    const QString appData = GlobalData::instance()->appDataFolder;
    const platform::OutsideProgramRunner runner(appData + QStringLiteral("Scripts"),
                                                QCoreApplication::applicationDirPath());
    const WkhtmltopdfConverter converter;
    const ReportPrograms programs(runner, converter);
    ReportPipeline pipeline(programs, appData);
    // The observer is called on the worker thread; posting with QueuedConnection makes
    // showProgress run on the interface thread. The QPointer check skips an update whose window is
    // gone by the time the call is handled.
    pipeline.setStepObserver([shown = QPointer<ReportProgressWindow>(&window)](const ReportProgress& progress) {
        QMetaObject::invokeMethod(
            shown.data(),
            [shown, progress] {
                if (shown) shown->showProgress(progress);
            },
            Qt::QueuedConnection);
    });
    QEventLoop running;
    ReportFailure failure;
    // Captures by reference: pipeline, plan, failure and running all live on this stack until join
    // returns.
    std::thread run([&] {
        failure = pipeline.run(plan.pages, plan.definitions, pdfPath);
        // Time to read "Report finished", while the window stays live.
        if (!failure.failed()) platform::sleepMs(1000);
        // A queued quit is handled by this thread's loop; if it is posted before exec starts, the
        // loop handles it once running and still returns.
        QMetaObject::invokeMethod(&running, &QEventLoop::quit, Qt::QueuedConnection);
    });
    running.exec();
    // The loop returns only after the worker's quit request, so join waits at most for the thread
    // to finish.
    run.join();
    QCoreApplication::sendPostedEvents(&window);  // the last step shows before the box
    if (failure.failed()) {
        // For example, %1 is the page that stopped the run and %2 the reason it gave.
        platform::showWarning(&window, tr("Report failed"),
                              tr("The report could not be made at %1:\n%2").arg(failure.page, failure.reason));
    }
    window.close();
}

}  // namespace quarn
