/*
 * Sets SIGXFSZ to be ignored for the whole process, through std::signal.
 */
#include "platform/file_size_limit.h"

#include <csignal>

namespace quarn::platform {

void ignoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace quarn::platform
