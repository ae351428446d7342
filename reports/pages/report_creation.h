#pragma once
// Create Report on the report page: asks about unsaved work and where the PDF
// file goes, then makes the report of the parts the fitter ticked while a small
// window shows how far it is. A report that fails says which page stopped it and
// why, and leaves the chosen file as it was.

#include "reports/report_plan.h"

#include <QStringList>

class QWidget;

namespace quarn {

// `page`: the report page, over which the dialogs open. `unsavedActivities`: the
// titles of the session's pages with unsaved changes.
void createReport(QWidget* page, const QStringList& unsavedActivities, const ReportContents& contents);

}  // namespace quarn
