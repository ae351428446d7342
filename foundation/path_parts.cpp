/*
 * Splits a path into four parts. Each part starts from the defaults, and only the parts the path
 * has overwrite them. The extension is found from the end, the base name runs back to a separator
 * or a colon, the prefix comes from the first "//" or "\\" pair or else from the first colon, and
 * the directory is what lies between. full_ is then rebuilt from the four parts; example: "f" with
 * default directory "d/" and extension ".txt" gives "d/f.txt".
 */
#include "foundation/path_parts.h"

namespace KZ {

namespace {

bool is_separator(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

path_parts::path_parts(const string8& path, const path_parts& defaults) {
    split(path, defaults);
}

void path_parts::split(const string8& path, const path_parts& defaults) {
    // Copy first: `defaults` may be this object.
    string8 new_prefix = defaults.prefix;
    string8 new_directory = defaults.directory;
    string8 new_base = defaults.base_name;
    string8 new_extension = defaults.extension;
    // An empty path takes every part from the defaults but still leaves the full path empty.
    if (path.empty()) {
        prefix = new_prefix, directory = new_directory, base_name = new_base, extension = new_extension;
        full_.clear();
        return;
    }

    std::size_t extension_start = path.size();
    // Scanning backwards stops at a separator, so a dot in a folder name is never the extension.
    // The last dot wins: "a.tar.gz" gives ".gz" and base "a.tar".
    for (std::size_t i = path.size(); i-- > 0;) {
        if (is_separator(path[i])) break;
        if (path[i] == '.') {
            extension_start = i;
            new_extension = path.substr(i);
            break;
        }
    }

    std::size_t base_start = extension_start;
    while (base_start > 0 && !is_separator(path[base_start - 1]) && path[base_start - 1] != ':') --base_start;
    // An empty base, as in "dir/", keeps the default base name.
    if (base_start < extension_start) new_base = path.substr(base_start, extension_start - base_start);

    std::size_t prefix_end = 0;
    // Example: "//server/share/f.txt" gives prefix "//" and directory "server/share/"; "C:dir\f"
    // gives prefix "C:" and directory "dir\".
    std::size_t pair = path.std::string::find("//");
    if (pair == std::string::npos) pair = path.std::string::find("\\\\");
    if (pair != std::string::npos) {
        prefix_end = pair + 2;
    } else {
        const std::size_t colon = path.std::string::find(':');
        if (colon != std::string::npos) prefix_end = colon + 1;
    }
    if (prefix_end > 0) new_prefix = path.substr(0, prefix_end);

    if (prefix_end < base_start) new_directory = path.substr(prefix_end, base_start - prefix_end);

    // The parts are written only at the end, after every read of `defaults` and `path`.
    prefix = new_prefix, directory = new_directory, base_name = new_base, extension = new_extension;
    full_ = prefix + directory + base_name + extension;
}

}  // namespace KZ
