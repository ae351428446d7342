#pragma once
// For the tests of outside programs: small PDF fixtures, what the poppler tools
// read from a PDF, and scripts that stand in for a program. Needs Qt Core (the
// tools run through QProcess).

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

namespace quarn::test {

// A well-formed PDF with one A4 page per text, each text written in Helvetica
// (ASCII texts without parentheses or backslashes).
inline std::string textPdf(const std::vector<std::string>& pageTexts) {
    std::vector<std::string> objects;
    std::string kids;
    for (std::size_t i = 0; i < pageTexts.size(); ++i) kids += std::to_string(4 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageTexts.size()) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (std::size_t i = 0; i < pageTexts.size(); ++i) {
        const std::string content = "BT /F1 24 Tf 72 720 Td (" + pageTexts[i] + ") Tj ET";
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
            "/Contents " +
            std::to_string(5 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    std::string pdf = "%PDF-1.4\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

struct ToolRun {
    int exitCode = -1;
    QByteArray output;
};

// Runs a command-line tool to its end; exit code -1 when it did not start or end.
inline ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) return run;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput() + process.readAllStandardError();
    return run;
}

// A value of pdfinfo ("Pages", "Page size"); empty when pdfinfo fails.
inline QString pdfInfo(const QString& pdf, const QString& key) {
    const ToolRun run = runTool(QStringLiteral("pdfinfo"), {pdf});
    if (run.exitCode != 0) return {};
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(key) + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(run.output)).captured(1).trimmed();
}

inline int pdfPageCount(const QString& pdf) {
    const QString pages = pdfInfo(pdf, QStringLiteral("Pages"));
    return pages.isEmpty() ? -1 : pages.toInt();
}

// The text of every page, in page order.
inline QString pdfText(const QString& pdf) {
    return QString::fromUtf8(runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).output);
}

// Every byte of a file; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes `path` an executable shell script running `body`.
inline bool writeScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), 0755) == 0;
}

}  // namespace quarn::test
