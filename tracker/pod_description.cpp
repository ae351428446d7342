/*
 * Keeps the process-wide probe body slot and loads a pod's description file into a tracked body.
 * The path is the tracker environment's pods folder plus the pod name plus ".dat".
 * LoadPodDescription resets the slot to 0, opens the file, deserializes the body with the Datmat
 * reader, and turns a stream read error into failure.
 */
#include "tracker/pod_description.h"

#include "foundation/deserializer_datmat.h"
#include "foundation/fstream8.h"
#include "tracker/tracked_body.h"
#include "tracker/tracker_environment.h"

#include <QDebug>
#include <QString>

#include <atomic>

namespace KZ {
namespace {
// Atomic, so the slot can be read and set from any thread without a lock.
std::atomic<int> g_probe_body_slot{0};
}

int probe_body_slot() {
    return g_probe_body_slot.load();
}

void set_probe_body_slot(int slot) {
    g_probe_body_slot.store(slot);
}

std::string pod_description_path(const std::string& pod_name) {
    const auto& folder = quarn::trackerEnvironment().podsFolder;
    // The folder is an optional callable. When it is unset or returns an empty string, no path is
    // formed, so callers never get a bare "<name>.dat".
    const std::string pods = folder ? folder() : std::string();
    if (pods.empty()) return {};
    return pods + pod_name + ".dat";
}

}  // namespace KZ

void LoadPodDescription(KZ::status& result, KZ::tracked_body& body, const std::string& pod_name) {
    // The slot is reset before the file is looked up, so it is 0 even when loading fails.
    KZ::set_probe_body_slot(0);
    const std::string path = KZ::pod_description_path(pod_name);
    qDebug() << "podspath: " << QString::fromStdString(path);

    KZ::ifstream8 file;
    if (!path.empty()) file.open(path.c_str());
    if (path.empty() || !file.is_open() || !file.good()) {
        qDebug() << "Error: Could not find the description file for the pod.";
        result = KZ::status_failure;
        return;
    }
    KZ::deserializer_Datmat reader(&file);
    result = body.read(reader);
    if (file.bad()) result = KZ::status_failure;  // a read error leaves the body partial
    file.close();
    if (result.is_failure())
        qDebug() << "Error: " << QString::fromStdString(KZ::deserializer::error_name(reader.error_code(0)));
}
