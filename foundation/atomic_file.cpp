#include "foundation/atomic_file.h"

#include "foundation/fstream8.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>

namespace KZ {

namespace {

// A name beside `path` that no other writer picks: the file's own name, a random
// part and ".tmp", so a leftover from a crash never passes for the file.
string8 temporary_name(const string8& path) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return path + suffix;
}

constexpr std::size_t temporary_digits = 16;
constexpr char temporary_ending[] = ".tmp";
static_assert(1 + temporary_digits + sizeof(temporary_ending) - 1 == temporary_name_extra_bytes);

string8 folder_of(const string8& path) {
    const std::size_t slash = path.std::string::rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? string8("/") : path.substr(0, slash);
}

bool is_regular_file(const string8& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

bool replace_file(const string8& path, const std::function<bool(const string8& temporary)>& fill) {
    if (path.empty()) return false;
    const string8 temporary = temporary_name(path);
    if (!create_private_file(temporary)) return false;
    // Every step must hold before the old file is replaced: the content, the
    // disk and the rename.
    const bool written =
        fill(temporary) && sync_to_disk(temporary) && std::rename(temporary.c_str(), path.c_str()) == 0;
    if (written)
        sync_to_disk(folder_of(path));  // makes the rename itself durable
    else
        std::remove(temporary.c_str());
    return written;
}

bool write_bytes_to_file(const string8& path, std::string_view bytes) {
    return replace_file(path, [bytes](const string8& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        return !out.fail();
    });
}

bool copy_file_to(const string8& source, const string8& target) {
    if (!is_regular_file(source)) return false;
    std::ifstream in(source, std::ios::binary);
    if (!in) return false;
    return replace_file(target, [&in](const string8& temporary) {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        static constexpr std::size_t chunk = 1 << 16;
        auto buffer = std::make_unique<char[]>(chunk);
        while (out) {
            in.read(buffer.get(), chunk);
            if (in.gcount() == 0) break;
            out.write(buffer.get(), in.gcount());
        }
        out.close();
        return in.eof() && !in.bad() && !out.fail();
    });
}

bool is_temporary_record_file(const string8& record_path) {
    const std::string& path = record_path;
    const std::size_t ending = sizeof(temporary_ending) - 1;
    const std::size_t tail = 1 + temporary_digits + ending;
    if (path.size() <= tail) return false;
    const std::size_t dot = path.size() - tail;
    if (path[dot] != '.' || path.compare(path.size() - ending, ending, temporary_ending) != 0) return false;
    for (std::size_t i = dot + 1; i < dot + 1 + temporary_digits; ++i) {
        const char c = path[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return path[dot - 1] != '/';
}

}  // namespace KZ
