/*
 * Chooses the serial library in use and lists the device paths that port indexes count through.
 * serialLibrary returns the library set through setSerialLibrary, or a termios library built on
 * first use when none is set. serialDevicePaths takes the paths from QUARN_SERIAL_PORTS when it is
 * set, and otherwise lists the ttyUSB and ttyACM entries of /dev in natural order.
 */
#include "platform/serial_port.h"

#include "platform/serial_termios.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace quarn::platform {
namespace {

std::atomic<SerialLibrary*> g_library{nullptr};

// Empty pieces are dropped, so "a::b:" gives "a" and "b". The loop runs while begin <= size so the
// last piece is still taken. For "a:b", the first piece ends at 1 and "a" is kept; the next search
// finds nothing, so end is 3 and "b" is kept; begin then becomes 4, which ends the loop.
std::vector<std::string> splitPaths(const std::string& list) {
    std::vector<std::string> paths;
    std::size_t begin = 0;
    while (begin <= list.size()) {
        const std::size_t end = std::min(list.find(':', begin), list.size());
        if (end > begin) paths.push_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return paths;
}

bool isSerialDeviceName(const std::string& name) {
    return name.rfind("ttyUSB", 0) == 0 || name.rfind("ttyACM", 0) == 0;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// Gives a strict order that sort can use. For "ttyUSB2" against "ttyUSB10", the letters match, and
// the digit run "2" is shorter than "10", so the result is true.
bool naturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            // Compare the digit runs as numbers of any length: leading zeros
            // skipped, then the longer run is the larger, then digit by digit.
            while (i < a.size() && a[i] == '0') ++i;
            while (j < b.size() && b[j] == '0') ++j;
            std::size_t endA = i, endB = j;
            while (endA < a.size() && isDigit(a[endA])) ++endA;
            while (endB < b.size() && isDigit(b[endB])) ++endB;
            if (endA - i != endB - j) return endA - i < endB - j;
            const int order = a.compare(i, endA - i, b, j, endB - j);
            if (order != 0) return order < 0;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // Past the loop, the name with more characters left sorts later, so "tty" comes before
    // "ttyUSB".
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Here "a01" and "a1" are ordered by plain comparison, so "a01" comes first.
    return a < b;  // equal but for leading zeros: a fixed order all the same
}

SerialLibrary& serialLibrary() {
    static TermiosSerialLibrary termios;
    // The pointer is atomic, so a library set from another thread is seen whole. The library set
    // is not owned, and it must outlive its use.
    SerialLibrary* library = g_library.load();
    return library ? *library : termios;
}

void setSerialLibrary(SerialLibrary* library) {
    g_library.store(library);
}

std::vector<std::string> serialDevicePaths() {
    if (const char* list = std::getenv("QUARN_SERIAL_PORTS")) return splitPaths(list);
    return serialDevicesIn("/dev");
}

std::vector<std::string> serialDevicesIn(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error_code overloads keep the listing from throwing. Any error ends it, so a missing
    // folder gives an empty list.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isSerialDeviceName(name)) names.push_back(name);
    }
    // Names are sorted before the folder is joined, so digits in the folder path take no part in
    // the order.
    std::sort(names.begin(), names.end(), naturalLess);
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back((std::filesystem::path(folder) / name).string());
    return paths;
}

}  // namespace quarn::platform
