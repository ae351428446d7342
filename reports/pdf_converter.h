#pragma once
// The HTML-to-PDF converter of the report pages, as one small interface: what to
// start for one page. Each engine says how it is called; ReportPrograms starts it
// and judges it by the PDF file it leaves.

#include <QString>
#include <QStringList>

namespace quarn {

enum class PageSize { A4, Letter };
enum class PageMargins { Zero, Default };

// One report page to convert.
struct PdfPage {
    QString htmlPath;
    QString pdfPath;
    PageSize pageSize = PageSize::A4;
    PageMargins margins = PageMargins::Zero;
    // The only folders and files besides the page itself that it may read: its
    // template and resource folders, its pictures.
    QStringList readablePaths;
};

// An outside program to start: its name (looked up by the runner), its arguments
// and "NAME=value" entries for its environment.
struct ProgramCommand {
    QString program;
    QStringList arguments;
    QStringList environment;
};

class PdfConverter {
public:
    virtual ~PdfConverter() = default;
    // Every path in the command is absolute.
    virtual ProgramCommand command(const PdfPage& page) const = 0;
};

// Debian's wkhtmltopdf: no scripts, no file but the page and the paths it may
// read, drawn without a display.
class WkhtmltopdfConverter final : public PdfConverter {
public:
    ProgramCommand command(const PdfPage& page) const override;
};

}  // namespace quarn
