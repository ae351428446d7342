#pragma once
// A test that writes and reads real files in its own scratch folder, comparing
// what is stored byte for byte.

#include "tests/support/isolated_environment.h"

#include <fstream>
#include <iterator>
#include <string>

namespace quarn::test {

class ScratchFileTest : public IsolatedTest {
protected:
    // The full path of `name` inside the scratch folder.
    std::string path(const std::string& name) const { return (scratch() / name).string(); }

    // Every byte of the file as stored; empty when it cannot be read.
    static std::string stored(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Makes `bytes` the whole content of the file.
    static void store(const std::string& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

}  // namespace quarn::test
