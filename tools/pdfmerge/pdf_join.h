#pragma once
// Joins PDF files: every page of every input, in the order given.

#include <cstdio>
#include <string>
#include <vector>

namespace quarn::tools {

// Writes the joined document to `output`. An input that is missing, unreadable or
// damaged (one that opens only by repairing it) fails the whole join before
// anything is written. Returns an empty text when done, else a line naming the
// file at fault and why.
std::string joinPdfFiles(const std::vector<std::string>& inputs, std::FILE* output, const std::string& outputName);

}  // namespace quarn::tools
