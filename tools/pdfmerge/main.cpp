// pdfmerge <list file> <output pdf>
//
// Joins every page of every PDF file the list names, in list order, into the
// output. The output is replaced only when everything was read and written: on any
// fault the program prints one line naming the file at fault, leaves an existing
// output as it was and exits with 1; a write the disk or a file-size limit refuses
// is such a fault, with the system's reason. Wrong arguments print the usage and
// exit with 2.

#include "tools/merge_list.h"
#include "tools/pdfmerge/pdf_join.h"
#include "tools/pdfmerge/replacing_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace {

int fail(const std::string& line) {
    std::cerr << "pdfmerge: " << line << std::endl;
    return 1;
}

// The whole file; false (errno telling why) when it cannot be read.
bool readWhole(const std::string& path, std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    char block[65536];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit then fails the write ("File too large") instead of ending
    // the program; set here, as the platform library would bring Qt into this tool.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc != 3) {
        std::cerr << "usage: pdfmerge <list file> <output pdf>\n"
                     "The list holds one line \"<PDF file>;all;include\" for each file to join, in order."
                  << std::endl;
        return 2;
    }
    const std::string listPath = argv[1];
    const std::string outputPath = argv[2];

    std::string text;
    if (!readWhole(listPath, text)) return fail(listPath + ": cannot be read (" + std::strerror(errno) + ")");
    const quarn::tools::MergeList list = quarn::tools::readMergeList(text);
    if (!list.error.empty()) return fail(listPath + ": " + list.error);

    quarn::tools::ReplacingFile output(outputPath);
    if (output.stream() == nullptr) return fail(output.error());
    if (const std::string fault = quarn::tools::joinPdfFiles(list.paths, output.stream(), outputPath); !fault.empty())
        return fail(output.error().empty() ? fault : output.error());
    if (!output.commit()) return fail(output.error());
    return 0;
}
