#pragma once
// Pod description files: the layout of a tracked body, read from
// "<pods folder><pod name>.dat" (Datmat text).

#include "foundation/status.h"

#include <string>

namespace KZ {

class tracked_body;

// Body slot of the probe on the active tracker (0 on the Norvale, 1 on the 7300).
int probe_body_slot();
void set_probe_body_slot(int slot);

// Path of a pod's description file; empty when no pods folder is wired.
std::string pod_description_path(const std::string& pod_name);

}  // namespace KZ

// Sets the probe body slot to 0 and reads the pod's description into `body`.
// Failure 0x8000 when the file cannot be opened; otherwise tracked_body::read's status.
void LoadPodDescription(KZ::status& result, KZ::tracked_body& body, const std::string& pod_name);
