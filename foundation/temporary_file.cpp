/*
 * Names, creates and recognizes the files written beside a target before they replace it, and the
 * markers of multi-file saves. Every name is the target's name plus a fixed tail. file_named is
 * the one matcher: it cuts that tail off the end and returns the file's name, or empty when there
 * is no match. Each recognizer calls it with the current rule's word, digit count and ending, or
 * with the earlier dotted form's. create_temporary_beside builds its names from the same pieces,
 * so the recognizers accept what it makes.
 */
#include "foundation/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <random>

namespace KZ {

namespace {

constexpr std::string_view program_word = ".quarn-";
constexpr std::size_t random_digits = 10;
constexpr std::size_t earlier_random_digits = 16;
constexpr std::string_view content_ending = ".tmp";
constexpr std::string_view marker_ending = ".ren";
// Both forms add the same 21 bytes (7 + 10 + 4 for the rule's form, 1 + 16 + 4 for the earlier
// one), so a file name that leaves room for one form leaves room for the other.
static_assert(program_word.size() + random_digits + content_ending.size() == temporary_name_extra_bytes);
static_assert(1 + earlier_random_digits + marker_ending.size() == temporary_name_extra_bytes);

// A path without a slash is taken whole as the name.
std::string_view name_in_folder(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool hex_digits(std::string_view digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The file's name in `name` when the rest is `lead`, `digits` hex digits and
// `ending`; empty when it is not.
std::string_view file_named(std::string_view name, std::string_view lead, std::size_t digits, std::string_view ending) {
    // Example: "report.pdf.quarn-0123456789.tmp" has 31 bytes and a tail of 7 + 10 + 4 = 21, so
    // the file part is "report.pdf". A name no longer than its tail has no file part and is
    // refused, so an empty result means no match.
    const std::size_t tail = lead.size() + digits + ending.size();
    if (name.size() <= tail) return {};
    const std::string_view file = name.substr(0, name.size() - tail);
    const std::string_view rest = name.substr(file.size());
    if (rest.substr(0, lead.size()) != lead || !hex_digits(rest.substr(lead.size(), digits)) ||
        rest.substr(lead.size() + digits) != ending)
        return {};
    return file;
}

std::string_view own_file_named(std::string_view path, std::string_view ending) {
    return file_named(name_in_folder(path), program_word, random_digits, ending);
}

}  // namespace

int create_temporary_beside(const string8& target, temporary_kind kind, string8& name) {
    // Each thread seeds its own generator once, so threads never share generator state.
    thread_local std::mt19937_64 random{std::random_device{}()};
    const std::string_view ending = kind == temporary_kind::content ? content_ending : marker_ending;
    // A name that is taken is another writer's: a few more tries find a free one.
    for (int attempt = 0; attempt < 16; ++attempt) {
        char digits[random_digits + 1];
        // Shifting right by 24 keeps the top 40 bits, which is exactly 10 hex digits; %010llx pads
        // with leading zeros, so every name has the fixed length that file_named checks.
        std::snprintf(digits, sizeof digits, "%010llx",
                      static_cast<unsigned long long>(random() >> (64 - 4 * random_digits)));
        name = target + std::string(program_word) + digits + std::string(ending);
        // With O_EXCL the open fails with EEXIST when the name already exists, so an existing file
        // is never opened or truncated.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return -1;
        // The creation mask may take bits away; the owner keeps reading and writing.
        if (::fchmod(fd, S_IRUSR | S_IWUSR) != 0) {
            // errno is saved because close and unlink may change it; unlinking the new file means
            // a failure leaves nothing behind.
            const int error = errno;
            ::close(fd);
            ::unlink(name.c_str());
            errno = error;
            return -1;
        }
        return fd;
    }
    // All 16 random names were taken.
    errno = EEXIST;
    return -1;
}

bool is_temporary_file(const string8& path) {
    return !own_file_named(path, content_ending).empty();
}

bool is_commit_marker(const string8& path) {
    return !own_file_named(path, marker_ending).empty();
}

bool is_earlier_commit_marker(const string8& path) {
    return !file_named(name_in_folder(path), ".", earlier_random_digits, marker_ending).empty();
}

// The empty check matters because file_named returns empty on no match, so an empty target would
// otherwise match every name of neither form.
bool is_temporary_of(std::string_view name, std::string_view target) {
    return !target.empty() && (file_named(name, program_word, random_digits, content_ending) == target ||
                               file_named(name, ".", earlier_random_digits, content_ending) == target);
}

bool is_merge_leftover(std::string_view name) {
    constexpr std::string_view report_ending = ".pdf";
    const std::string_view report = file_named(name, program_word, random_digits, content_ending);
    // ".pdf" must follow at least one byte. The report's letters are lowered before they are
    // compared, so "X.PDF" matches.
    return report.size() > report_ending.size() &&
           std::equal(report_ending.begin(), report_ending.end(), report.end() - report_ending.size(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace KZ
