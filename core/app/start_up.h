#pragma once
// The program's start-up steps up to its first window.

class QApplication;

namespace quarn {

namespace platform {
class SingleInstanceLock;
}

// Takes the single-instance lock, which `lock` then holds for the life of the
// process. When another instance holds it (or it can't be taken) the user is told
// "Quarn is already running." and false is returned; nothing else is touched.
bool claimSingleInstance(platform::SingleInstanceLock& lock);

// Everything between the guard and the first window: the message handler and
// GlobalData (with the log ring and the crash reports), the removal of record
// writes a killed run left unfinished in the application-data folder (the home
// browser's walk of the data root removes those there), the seed files, the display
// profile, the style, the installation's settings, the font, the style sheet and
// the application font.
void startCore(QApplication& app);

}  // namespace quarn
