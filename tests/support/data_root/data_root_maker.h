#pragma once
// Makes a studio's data root of any size for benchmarks and timing runs: client
// folders each holding "info.client", bike frame folders with "info.bike" and
// session folders with "info.session", as the create dialogs leave them.
//
// The records are written once through the real record classes; every further
// copy is the same bytes with its own numbers, so a large root costs no more than
// writing its bytes.

#include <filesystem>
#include <string>
#include <vector>

namespace quarn::test {

struct DataRootShape {
    int clients = 0;
    int framesPerClient = 2;
    int sessionsPerFrame = 3;
};

// Fills `root` (made when missing) with the shape's clients. Client names are
// scattered, so a sorted column is not handed them in order. Returns the paths of
// the client files, in the order they were made.
std::vector<std::string> makeDataRoot(const std::filesystem::path& root, const DataRootShape& shape);

// Writes the operator "Admin" with `password` as "0.operator" into `appDataFolder`,
// so a program started there goes straight to the login.
void makeAdministrator(const std::filesystem::path& appDataFolder, const std::string& password);

}  // namespace quarn::test
