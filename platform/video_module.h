#pragma once
// OpenCV's video library brings the whole codec stack with it, hundreds of
// shared libraries whose start-up code runs as they load. So the program does
// not link it: the video module (libquarn_video_io.so) holds it and is opened
// the first time a camera device or a video file needs it. Without the module
// the synthetic cameras still stream; camera devices and video files do not open.
//
// The module is looked for beside the program (where the build puts it), then
// in the installed library folder seen from the program.

#include "platform/video_io.h"

#include <QString>
#include <QStringList>

namespace quarn::platform {

struct VideoModule {
    const VideoIo* io = nullptr;  // null when the module could not be opened
    QString problem;              // why not, naming the file or the folders looked in
};

// Opens the module, or finds it open already; it stays loaded for the life of the process.
VideoModule loadVideoModule();

// The folders looked in, in order.
QStringList videoModuleFolders();

// Tests look in these folders instead; an empty list restores the program's own.
void setVideoModuleFolders(const QStringList& folders);

}  // namespace quarn::platform
