#pragma once
// Makes the report of the parts the fitter ticked on the report page while a
// small window shows how far it is. A report that fails says which page stopped
// it and why, and leaves the chosen file as it was.

#include "reports/report_plan.h"

#include <QString>

class QWidget;

namespace quarn {

// `page`: the report page, over whose window the progress window and the
// question open (the failure box over the progress window); `pdfPath`: the file
// the fitter chose.
void makeReport(QWidget* page, const QString& pdfPath, const ReportContents& contents);

}  // namespace quarn
