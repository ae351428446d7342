/*
 * Keeps one Camera object per catalog key for the kit's whole life and exposes the currently
 * listed ones by index. listDevices rebuilds listed_ as pointers into known_, a std::map whose
 * records never move, so a Device stays valid after it drops out of the listing. Setup, stop,
 * property and frame calls look up the device under mutex_, copy out its shared_ptr and any state
 * they need, then release the lock before calling into the camera. copyLatestFrame carries each
 * device's lastCopied counter from call to call, so a successful copy is always of a frame newer
 * than the one before.
 */
#include "platform/camera_kit.h"

#include "platform/synthetic_camera.h"
#include "platform/v4l2_camera.h"

#include <algorithm>
#include <string>

namespace quarn::platform {
namespace {

// A synthetic camera receives the entry's position in the catalog; a V4L2 camera gets its display
// name from videoNodeName, which queries the node once, here at creation.
std::shared_ptr<Camera> makeCamera(const CameraEntry& entry, int entryIndex) {
    if (entry.synthetic) return std::make_shared<SyntheticCamera>(entry.path, entryIndex);
    return std::make_shared<V4l2Camera>(entry.path, videoNodeName(entry.path));
}

}  // namespace

// Loops until a copy succeeds, the camera reports Gone, or the deadline passes. Each NoNewFrame
// result blocks in waitForFrameNewerThan for the remaining time, rounded up to whole milliseconds,
// so a remainder under 1 ms never becomes a zero wait.
bool copyNewerFrame(Camera& camera, std::uint64_t& lastCopied, unsigned char* bgr, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        // lastCopied is passed both as the threshold and as the place the copied frame's number is
        // written.
        switch (camera.copyFrameNewerThan(lastCopied, bgr, lastCopied)) {
        case FrameCopy::Copied:
            return true;
        case FrameCopy::Gone:
            return false;
        case FrameCopy::NoNewFrame:
            break;
        }
        // The deadline is checked only after an attempt, so even a zero wait tries one copy.
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        camera.waitForFrameNewerThan(lastCopied,
                                     std::chrono::ceil<std::chrono::milliseconds>(deadline - now));
    }
}

CameraKit::CameraKit(Catalog catalog) : catalog_(std::move(catalog)) {}

CameraKit::~CameraKit() {
    std::lock_guard<std::mutex> lock(mutex_);
    // This also stops cameras that are no longer listed.
    for (auto& [key, device] : known_) device.camera->stop();
}

int CameraKit::listDevices() {
    // The catalog is read before the lock is taken, so a slow scan does not hold up other callers.
    const std::vector<CameraEntry> entries = catalog_();
    std::lock_guard<std::mutex> lock(mutex_);
    listed_.clear();
    // The cap counts listed devices, not catalog entries. i is the entry's catalog position even
    // when earlier entries were absent.
    for (std::size_t i = 0; i < entries.size() && listed_.size() < static_cast<std::size_t>(kMaxCameras); ++i) {
        // operator[] creates an empty record for a new key; a known key keeps its camera, size and
        // lastCopied.
        Device& device = known_[entries[i].key()];
        if (!device.camera) device.camera = makeCamera(entries[i], static_cast<int>(i));
        // The find drops a key that repeats in the catalog, e.g. entries a, b, a list as two
        // devices. An absent camera keeps its record but is not listed.
        if (device.camera->present() && std::find(listed_.begin(), listed_.end(), &device) == listed_.end())
            listed_.push_back(&device);
    }
    // Any known camera left out of this listing, whether gone or repeated past the cap, is
    // stopped.
    for (auto& [key, device] : known_)
        if (std::find(listed_.begin(), listed_.end(), &device) == listed_.end()) device.camera->stop();
    return static_cast<int>(listed_.size());
}

int CameraKit::deviceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(listed_.size());
}

// Takes no lock itself; every caller here holds mutex_. Negative or past-the-end indices give
// null.
CameraKit::Device* CameraKit::listedDevice(int index) const {
    if (index < 0 || index >= static_cast<int>(listed_.size())) return nullptr;
    return listed_[static_cast<std::size_t>(index)];
}

std::string CameraKit::deviceName(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Device* device = listedDevice(index);
    return device ? device->camera->name() : std::string();
}

KZ::file_result CameraKit::setupDevice(int index, int width, int height) {
    std::shared_ptr<Camera> camera;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Device* device = listedDevice(index);
        if (!device)
            return KZ::file_result::failed("camera " + std::to_string(index + 1), "start", "no such camera is listed");
        // The counter is reset and the size recorded before start, so copyLatestFrame accepts any
        // frame from the restarted camera, and only at this size.
        device->lastCopied = 0;
        device->width = width;
        device->height = height;
        camera = device->camera;
    }
    return camera->start(width, height);
}

bool CameraKit::isDeviceSetup(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Device* device = listedDevice(index);
    return device && device->camera->isStarted();
}

void CameraKit::stopDevice(int index) {
    if (const std::shared_ptr<Camera> device = camera(index)) device->stop();
}

bool CameraKit::copyLatestFrame(int index, unsigned char* bgr, int width, int height) {
    Device* device = nullptr;
    std::shared_ptr<Camera> camera;
    std::uint64_t lastCopied = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        device = listedDevice(index);
        // A size other than the set-up one returns false at once instead of copying into a buffer
        // of the wrong size.
        if (!device || !device->camera->isStarted() || width != device->width || height != device->height)
            return false;
        camera = device->camera;
        lastCopied = device->lastCopied;
    }
    // No lock while waiting: the listing may change meanwhile; a device's record stays where it is.
    const bool copied = copyNewerFrame(*camera, lastCopied, bgr);
    std::lock_guard<std::mutex> lock(mutex_);
    // The Device pointer is still valid because known_ is never erased from.
    device->lastCopied = lastCopied;
    return copied;
}

std::optional<CameraProperty> CameraKit::readProperty(int index, CameraPropertyGroup group, int number) {
    const std::shared_ptr<Camera> device = camera(index);
    return device ? device->readProperty(group, number) : std::nullopt;
}

bool CameraKit::writeProperty(int index, CameraPropertyGroup group, int number, int value, int flags) {
    const std::shared_ptr<Camera> device = camera(index);
    return device && device->writeProperty(group, number, value, flags);
}

std::shared_ptr<Camera> CameraKit::camera(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Device* device = listedDevice(index);
    return device ? device->camera : nullptr;
}

}  // namespace quarn::platform
