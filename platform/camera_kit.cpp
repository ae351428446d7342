#include "platform/camera_kit.h"

#include "platform/clock.h"
#include "platform/synthetic_camera.h"
#include "platform/v4l2_camera.h"

#include <algorithm>

namespace quarn::platform {
namespace {

constexpr int kFrameWaitMs = 1000;

std::shared_ptr<Camera> makeCamera(const CameraEntry& entry, int entryIndex) {
    if (entry.synthetic) return std::make_shared<SyntheticCamera>(entry.path, entryIndex);
    return std::make_shared<V4l2Camera>(entry.path, videoNodeName(entry.path));
}

}  // namespace

CameraKit::CameraKit(Catalog catalog) : catalog_(std::move(catalog)) {}

CameraKit::~CameraKit() {
    for (auto& [key, device] : known_) device.camera->stop();
}

int CameraKit::listDevices() {
    const std::vector<CameraEntry> entries = catalog_();
    listed_.clear();
    for (std::size_t i = 0; i < entries.size() && listed_.size() < static_cast<std::size_t>(kMaxCameras); ++i) {
        Device& device = known_[entries[i].key()];
        if (!device.camera) device.camera = makeCamera(entries[i], static_cast<int>(i));
        if (device.camera->present() && std::find(listed_.begin(), listed_.end(), &device) == listed_.end())
            listed_.push_back(&device);
    }
    for (auto& [key, device] : known_)
        if (std::find(listed_.begin(), listed_.end(), &device) == listed_.end()) device.camera->stop();
    return deviceCount();
}

CameraKit::Device* CameraKit::listedDevice(int index) const {
    if (index < 0 || index >= deviceCount()) return nullptr;
    return listed_[static_cast<std::size_t>(index)];
}

std::string CameraKit::deviceName(int index) const {
    const Device* device = listedDevice(index);
    return device ? device->camera->name() : std::string();
}

bool CameraKit::setupDevice(int index, int width, int height) {
    Device* device = listedDevice(index);
    if (!device) return false;
    device->lastCopied = 0;
    device->width = width;
    device->height = height;
    return device->camera->start(width, height);
}

bool CameraKit::isDeviceSetup(int index) const {
    const Device* device = listedDevice(index);
    return device && device->camera->isStarted();
}

void CameraKit::stopDevice(int index) {
    if (Device* device = listedDevice(index)) device->camera->stop();
}

bool CameraKit::copyLatestFrame(int index, unsigned char* bgr, int width, int height) {
    Device* device = listedDevice(index);
    if (!device || !device->camera->isStarted() || width != device->width || height != device->height) return false;
    const std::int64_t deadline = monotonicMs() + kFrameWaitMs;
    for (;;) {
        switch (device->camera->copyFrameNewerThan(device->lastCopied, bgr, device->lastCopied)) {
        case FrameCopy::Copied:
            return true;
        case FrameCopy::Gone:
            return false;
        case FrameCopy::NoNewFrame:
            break;
        }
        if (monotonicMs() >= deadline) return false;
        sleepMs(1);
    }
}

std::optional<CameraProperty> CameraKit::readProperty(int index, CameraPropertyGroup group, int number) {
    Device* device = listedDevice(index);
    return device ? device->camera->readProperty(group, number) : std::nullopt;
}

bool CameraKit::writeProperty(int index, CameraPropertyGroup group, int number, int value, int flags) {
    Device* device = listedDevice(index);
    return device && device->camera->writeProperty(group, number, value, flags);
}

std::shared_ptr<Camera> CameraKit::camera(int index) const {
    const Device* device = listedDevice(index);
    return device ? device->camera : nullptr;
}

}  // namespace quarn::platform
