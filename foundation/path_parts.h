#pragma once
// A path split into prefix ("C:", "//"), directory, base name and extension.
//
// Parts a path lacks are taken from a set of default parts, so a bare file name can
// be completed with a default folder and extension.

#include "foundation/string8.h"

namespace KZ {

class path_parts {
public:
    path_parts() = default;
    explicit path_parts(const string8& path, const path_parts& defaults = path_parts());

    void split(const string8& path, const path_parts& defaults = path_parts());
    // Prefix, directory, base name and extension joined (empty for an empty path).
    const string8& full_path() const { return full_; }

    string8 prefix;
    string8 directory;
    string8 base_name;
    string8 extension;  // with its leading "."

private:
    string8 full_;
};

}  // namespace KZ
