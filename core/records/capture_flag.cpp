/*
 * Remembers the holding capture by its address. raise succeeds while nobody holds the flag or the
 * same address holds it, so repeated raises by one capture succeed.
 */
#include "core/records/capture_flag.h"

namespace quarn {

bool CaptureFlag::raise(const void* capture) {
    if (capture == nullptr || (holder_ != nullptr && holder_ != capture)) return false;
    holder_ = capture;
    return true;
}

void CaptureFlag::lower(const void* capture) {
    if (holder_ == capture) holder_ = nullptr;
}

}  // namespace quarn
