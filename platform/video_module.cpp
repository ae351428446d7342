/*
 * Finds and opens the shared library that holds the video code and hands out its VideoIo
 * interface. It looks in the folders set by tests or else in the program's folder and the
 * installed module folder. The first folder that has the file decides the outcome, whether success
 * or failure. Each failure returns a problem text that names the file or the folders searched.
 */
#include "platform/video_module.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <mutex>

// Two levels make QUARN_VIDEO_IO_ENTRY expand to its name before # turns it into a string; one
// level would stringize the macro's own name.
#define QUARN_STRING(name) QUARN_STRING_OF(name)
#define QUARN_STRING_OF(name) #name

namespace quarn::platform {
namespace {

// Guards testFolders, which tests may set while other threads read it.
std::mutex foldersMutex;
QStringList testFolders;

QString unavailableText() {
    return QStringLiteral("Cameras, recording and playback are not available; reinstalling QuarnApp restores them.");
}

}  // namespace

QStringList videoModuleFolders() {
    {
        std::lock_guard<std::mutex> lock(foldersMutex);
        // A non-empty test list replaces both default folders entirely.
        if (!testFolders.isEmpty()) return testFolders;
    }
    const QString program = programFolder();
    return {program, QDir::cleanPath(program + QStringLiteral("/" QUARN_INSTALLED_MODULE_FOLDER))};
}

void setVideoModuleFolders(const QStringList& folders) {
    std::lock_guard<std::mutex> lock(foldersMutex);
    testFolders = folders;
}

VideoModule loadVideoModule() {
    const QString name = QStringLiteral(QUARN_VIDEO_MODULE_NAME);
    const QStringList folders = videoModuleFolders();
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(name);
        // Only a missing file moves on to the next folder; a file that exists but fails to load
        // ends the search there.
        if (!QFileInfo(path).isFile()) continue;
        // The module is never closed: the frames, files and cameras it hands out run its code.
        void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return {nullptr, QStringLiteral("The video module %1 could not be loaded: %2. ")
                                     .arg(path, QString::fromLocal8Bit(::dlerror())) +
                                 unavailableText()};
        using Entry = const VideoIo* (*)();
        // The symbol's name carries the interface version, so a module built for other classes
        // lacks it; its handle is closed because nothing from it was used.
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, QUARN_STRING(QUARN_VIDEO_IO_ENTRY)));
        if (!entry) {
            ::dlclose(handle);
            return {nullptr, QStringLiteral("The video module %1 belongs to another version of QuarnApp. ").arg(path) +
                                 unavailableText()};
        }
        return {entry(), {}};
    }
    return {nullptr, QStringLiteral("The video module %1 was not found in %2. ")
                             .arg(name, folders.join(QStringLiteral(", "))) +
                         unavailableText()};
}

}  // namespace quarn::platform
