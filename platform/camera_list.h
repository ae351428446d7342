#pragma once
// Which cameras the machine offers, and what they are called.
//
// QUARN_CAMERAS replaces the device scan: entries separated by ":", each a
// device path or "synthetic=" and a name; set but empty means no camera. The
// synthetic camera is reached only through this variable. Unset, the cameras
// are the /dev/video* nodes that capture video, in natural order, at most 20.

#include <functional>
#include <string>
#include <vector>

namespace quarn::platform {

constexpr int kMaxCameras = 20;

struct CameraEntry {
    bool synthetic = false;
    std::string path;  // the device path; for a synthetic camera its name
    // Two entries name the same camera when their keys are equal.
    std::string key() const { return (synthetic ? "synthetic=" : "") + path; }
    bool operator==(const CameraEntry& other) const { return synthetic == other.synthetic && path == other.path; }
};

// The entries of a QUARN_CAMERAS value, in its order; empty entries are skipped.
std::vector<CameraEntry> parseCameraList(const std::string& list);

// The cameras of this machine: QUARN_CAMERAS when set, else videoCaptureNodesIn("/dev").
std::vector<CameraEntry> systemCameras();

// The video* nodes of a folder in natural order (video2 before video10) for which
// `capturesVideo` holds, at most kMaxCameras of them, as paths inside the folder.
std::vector<std::string> videoNodesIn(const std::string& folder,
                                      const std::function<bool(const std::string& path)>& capturesVideo);
// videoNodesIn with the V4L2 capability check.
std::vector<std::string> videoCaptureNodesIn(const std::string& folder);

// The name a V4L2 node is listed under: its card name with the maker's name of
// its USB device (cameraDisplayName); the node's name when the driver gives none.
std::string videoNodeName(const std::string& path);

// The name a camera is listed under: the driver's card name, with the maker's
// name in front when the card name does not already hold it.
std::string cameraDisplayName(const std::string& cardName, const std::string& makerName);

// The maker's name of a USB device from its vendor id (four hex digits) and its
// manufacturer text: a known vendor gives its usual name, else the text as given.
std::string usbMakerName(const std::string& vendorId, const std::string& manufacturer);

}  // namespace quarn::platform
