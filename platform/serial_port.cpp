#include "platform/serial_port.h"

#include "platform/serial_termios.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace quarn::platform {
namespace {

std::atomic<SerialLibrary*> g_library{nullptr};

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

}  // namespace

SerialLibrary& serialLibrary() {
    static TermiosSerialLibrary termios;
    SerialLibrary* library = g_library.load();
    return library ? *library : termios;
}

void setSerialLibrary(SerialLibrary* library) {
    g_library.store(library);
}

std::vector<std::string> serialDevicePaths() {
    if (const char* list = std::getenv("QUARN_SERIAL_PORTS")) return splitPaths(list);
    std::vector<std::string> paths;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/dev", error), end; !error && it != end; it.increment(error)) {
        if (isSerialDeviceName(it->path().filename().string())) paths.push_back(it->path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace quarn::platform
