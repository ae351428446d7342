#pragma once
// Starts the outside programs of a report, the page converter and the merger, and
// judges each by the file it leaves rather than by its exit code: a converter
// succeeded when it ended in time and left a new PDF file (wkhtmltopdf exits with
// 1 whenever a picture is missing or blocked, yet writes the page); the merger
// when it exited with 0 and its output is a new file.

#include "foundation/failure.h"
#include "platform/outside_program.h"
#include "reports/pdf_converter.h"

#include <QString>
#include <QStringList>

namespace quarn {

class ReportPrograms {
public:
    // Neither is owned; both must outlive this object.
    ReportPrograms(const platform::OutsideProgramRunner& runner, const PdfConverter& converter);

    // Converts one page. The page's PDF file is removed first, so an earlier one
    // never passes for this page's. Success, or the page's HTML file and why its
    // conversion failed.
    KZ::file_result convertPage(const PdfPage& page) const;

    // Joins `pdfs`, in order, into `outputPath` through the list file `listPath`
    // ("<path>;all;include" a line, UTF-8, CR LF). The output is replaced only when
    // the merger wrote it whole, and once it is, the merge succeeded however the
    // merger then ended. The temporary files mergers stopped by force left in the
    // output's folder, whatever report they were for, are removed before the run
    // and after. Success, or the output (or the list file) and why it was not
    // written.
    KZ::file_result merge(const QStringList& pdfs, const QString& listPath, const QString& outputPath) const;

private:
    const platform::OutsideProgramRunner& runner_;
    const PdfConverter& converter_;
};

}  // namespace quarn
