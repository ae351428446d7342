#pragma once
// What the tracker library needs of the application, wired once at start-up so
// that tools and tests link the library without the application core. An unset
// function means "none": no pods folder, no beep, no message shown.

#include <QString>

#include <functional>
#include <string>

namespace quarn {

struct TrackerEnvironment {
    // Folder of the pod description files, with a trailing "/".
    std::function<std::string()> podsFolder;
    std::function<void()> beepHigh;
    std::function<void()> beepLow;
    // A modal notice with the single button OK.
    std::function<void(const QString& title, const QString& text)> showMessage;
};

void setTrackerEnvironment(TrackerEnvironment environment);
const TrackerEnvironment& trackerEnvironment();

}  // namespace quarn
