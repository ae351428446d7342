/*
 * Builds the camera catalog and the names cameras are shown under. systemCameras takes its entries
 * from the QUARN_CAMERAS variable through parseCameraList, or else from a scan of /dev. In the
 * scan, videoNodesIn keeps video-numbered names, sorts them with naturalLess and keeps those that
 * pass a V4L2 capture check, up to kMaxCameras. videoNodeName joins the driver's card name with a
 * maker name read from the node's USB device in sysfs, through usbMakerName and cameraDisplayName.
 * Device checks open a node read-only and non-blocking for one capability query and close it at
 * once.
 */
#include "platform/camera_list.h"

#include "platform/serial_port.h"

#include <QDebug>

#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace quarn::platform {
namespace {

// Accepts "video" followed by one or more digits: "video12" passes, "video" and "video-ctl" fail.
// The size check rejects the bare prefix, which all_of over an empty range would accept.
bool isVideoNodeName(const std::string& name) {
    if (name.rfind("video", 0) != 0 || name.size() == 5) return false;
    return std::all_of(name.begin() + 5, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string lowerCase(std::string text) {
    // The cast through unsigned char keeps tolower defined for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string trimmed(const std::string& text) {
    const auto begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) return {};
    // find_last_not_of cannot return npos here, since begin found a non-blank character.
    return text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string firstLineOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    // A missing or unreadable file leaves line empty, so the result is "".
    std::getline(in, line);
    return trimmed(line);
}

// True for a node whose driver delivers video frames (not metadata or output).
bool capturesVideo(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    v4l2_capability caps{};
    const bool known = ::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0;
    ::close(fd);
    if (!known) return false;
    // With V4L2_CAP_DEVICE_CAPS set, device_caps describes this node alone, while capabilities
    // covers the whole device. A metadata node of a capture device would pass on capabilities.
    const std::uint32_t device = (caps.capabilities & V4L2_CAP_DEVICE_CAPS) ? caps.device_caps : caps.capabilities;
    return (device & V4L2_CAP_VIDEO_CAPTURE) != 0;
}

}  // namespace

std::string videoNodeName(const std::string& path) {
    std::string card;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        v4l2_capability caps{};
        if (::ioctl(fd, VIDIOC_QUERYCAP, &caps) == 0)
            card.assign(reinterpret_cast<const char*>(caps.card), strnlen(reinterpret_cast<const char*>(caps.card), sizeof caps.card));
        ::close(fd);
    }
    std::error_code error;
    const std::filesystem::path node = std::filesystem::canonical(path, error);
    // Without a card name the node's file name is used, e.g. "video0", or the path as given when
    // it cannot be resolved.
    if (card.empty()) return error ? path : node.filename().string();
    // The node's device is a USB interface; the USB device above it names the maker.
    const std::filesystem::path usbInterface =
        std::filesystem::canonical(std::filesystem::path("/sys/class/video4linux") / node.filename() / "device", error);
    if (error) return trimmed(card);
    // Missing idVendor or manufacturer files read as empty, which leaves the card name on its own.
    const std::filesystem::path usbDevice = usbInterface.parent_path();
    return cameraDisplayName(card, usbMakerName(firstLineOf(usbDevice / "idVendor"), firstLineOf(usbDevice / "manufacturer")));
}

std::vector<CameraEntry> parseCameraList(const std::string& list) {
    static const std::string syntheticPrefix = "synthetic=";
    std::vector<CameraEntry> entries;
    std::size_t begin = 0;
    // begin <= size lets the last item, even an empty one, be seen. For example,
    // "/dev/video0::synthetic=demo" gives a device entry and a synthetic one named "demo", and the
    // empty middle item is skipped. An empty list gives no entries.
    while (begin <= list.size()) {
        const std::size_t end = std::min(list.find(':', begin), list.size());
        const std::string item = list.substr(begin, end - begin);
        if (item.rfind(syntheticPrefix, 0) == 0)
            entries.push_back({true, item.substr(syntheticPrefix.size())});
        else if (!item.empty())
            entries.push_back({false, item});
        begin = end + 1;
    }
    return entries;
}

std::vector<CameraEntry> systemCameras() {
    // A set variable takes over even when empty, giving no cameras.
    if (const char* list = std::getenv("QUARN_CAMERAS")) return parseCameraList(list);
    std::vector<CameraEntry> entries;
    for (const std::string& path : videoCaptureNodesIn("/dev")) entries.push_back({false, path});
    return entries;
}

std::vector<std::string> videoNodesIn(const std::string& folder,
                                      const std::function<bool(const std::string& path)>& captures) {
    std::vector<std::string> names;
    std::error_code error;
    // An unreadable folder, or an error partway through, ends the scan with the names gathered so
    // far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (isVideoNodeName(name)) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), naturalLess);
    std::vector<std::string> paths;
    for (const std::string& name : names) {
        // The cap counts accepted paths, so nodes that fail the capture check use up none of the
        // slots.
        if (static_cast<int>(paths.size()) == kMaxCameras) break;
        const std::string path = (std::filesystem::path(folder) / name).string();
        if (captures(path)) paths.push_back(path);
    }
    return paths;
}

std::vector<std::string> videoCaptureNodesIn(const std::string& folder) {
    return videoNodesIn(folder, capturesVideo);
}

std::string cameraDisplayName(const std::string& cardName, const std::string& makerName) {
    const std::string card = trimmed(cardName);
    const std::string maker = trimmed(makerName);
    // The containment test ignores case, so maker "Abc" with card "ABC Cam" gives "ABC Cam", and
    // with card "Cam 2" gives "Abc Cam 2".
    if (maker.empty() || lowerCase(card).find(lowerCase(maker)) != std::string::npos) return card;
    return maker + " " + card;
}

std::string usbMakerName(const std::string& vendorId, const std::string& manufacturer) {
    static const struct {
        const char* id;
        const char* name;
    } known[] = {{"046d", "Logitech"}};
    // The id is trimmed and lower-cased, so newline-padded or upper-case sysfs text still matches
    // the table.
    const std::string id = lowerCase(trimmed(vendorId));
    for (const auto& vendor : known)
        if (id == vendor.id) return vendor.name;
    // An unknown vendor falls back to the trimmed manufacturer text; with both empty the name is
    // empty.
    return trimmed(manufacturer);
}

}  // namespace quarn::platform
