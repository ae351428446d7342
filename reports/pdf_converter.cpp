#include "reports/pdf_converter.h"

#include <QFileInfo>

namespace quarn {

namespace {

// wkhtmltopdf takes a relative page that does not exist for a web address.
QString absolute(const QString& path) {
    return QFileInfo(path).absoluteFilePath();
}

}  // namespace

ProgramCommand WkhtmltopdfConverter::command(const PdfPage& page) const {
    ProgramCommand command;
    command.program = QStringLiteral("wkhtmltopdf");
    command.environment = QStringList{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
    QStringList& arguments = command.arguments;
    // Warnings and errors (a blocked picture) reach the log; progress does not.
    arguments << QStringLiteral("--log-level") << QStringLiteral("warn");
    arguments << QStringLiteral("--disable-javascript") << QStringLiteral("--disable-local-file-access");
    for (const QString& path : page.readablePaths) arguments << QStringLiteral("--allow") << absolute(path);
    arguments << QStringLiteral("--page-size")
              << (page.pageSize == PageSize::Letter ? QStringLiteral("Letter") : QStringLiteral("A4"));
    if (page.margins == PageMargins::Zero) {
        for (const char* side : {"--margin-left", "--margin-right", "--margin-top", "--margin-bottom"})
            arguments << QString::fromLatin1(side) << QStringLiteral("0");
    }
    arguments << absolute(page.htmlPath) << absolute(page.pdfPath);
    return command;
}

}  // namespace quarn
