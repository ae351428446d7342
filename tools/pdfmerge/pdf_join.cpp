#include "tools/pdfmerge/pdf_join.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>

namespace quarn::tools {

namespace {

// A file libqpdf only read by working around faults: its pages may be incomplete.
std::string damage(QPDF& pdf, const std::string& name) {
    const std::vector<QPDFExc> warnings = pdf.getWarnings();
    if (warnings.empty()) return {};
    return name + ": damaged PDF file (" + warnings.front().what() + ")";
}

std::unique_ptr<QPDF> newDocument() {
    auto pdf = std::make_unique<QPDF>();
    // Faults are reported once, by the caller; a file that needs repair is refused.
    pdf->setSuppressWarnings(true);
    pdf->setAttemptRecovery(false);
    return pdf;
}

}  // namespace

std::string joinPdfFiles(const std::vector<std::string>& inputs, std::FILE* output, const std::string& outputName) {
    // Pages copied from an input read its objects while the output is written, so
    // every input stays open until then.
    std::vector<std::unique_ptr<QPDF>> opened;
    std::unique_ptr<QPDF> joined = newDocument();
    joined->emptyPDF();
    QPDFPageDocumentHelper joinedPages(*joined);
    for (const std::string& input : inputs) {
        opened.push_back(newDocument());
        QPDF& pdf = *opened.back();
        try {
            pdf.processFile(input.c_str());
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
                joinedPages.addPage(page, false);
        } catch (const std::exception& e) {
            return input + ": cannot be read (" + e.what() + ")";
        }
        if (std::string fault = damage(pdf, input); !fault.empty()) return fault;
    }
    try {
        QPDFWriter writer(*joined);
        writer.setOutputFile(outputName.c_str(), output, false);
        writer.write();
    } catch (const std::exception& e) {
        return outputName + ": cannot be written (" + e.what() + ")";
    }
    // Stream data is read only now; a fault there is the input's.
    for (std::size_t i = 0; i < opened.size(); ++i)
        if (std::string fault = damage(*opened[i], inputs[i]); !fault.empty()) return fault;
    return damage(*joined, outputName);
}

}  // namespace quarn::tools
