// Removing the recording's work files before a new loop or recording.

#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "video/work_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class WorkFiles : public quarn::test::IsolatedTest {};

TEST_F(WorkFiles, RemovesAviFilesOfTheFolderButKeepsOpenOnes) {
    const fs::path folder = scratch();
    fs::create_directories(folder / "sub");
    // The names test the rules: "xavi" is removed, so the match is on the name's ending and not a
    // ".avi" extension; "clip.AVI" stays, so case matters; "sub/a.avi" stays, so subfolders are
    // not searched.
    for (const char* name : {"VideoOne.avi", "VideoTwo.avi", "Fit1.avi", "xavi", "clip.AVI", "notes.txt", "sub/a.avi"})
        std::ofstream(folder / name) << "x";
    quarn::test::LogCapture log;
    const QString held = QString::fromStdString((folder / "VideoTwo.avi").string());
    // The predicate marks VideoTwo.avi as open: it is kept, and its removal is logged as an error.
    quarn::removeWorkFiles(QString::fromStdString(folder.string()), [&](const QString& path) { return path == held; });

    for (const char* gone : {"VideoOne.avi", "Fit1.avi", "xavi"}) EXPECT_FALSE(fs::exists(folder / gone)) << gone;
    for (const char* kept : {"VideoTwo.avi", "clip.AVI", "notes.txt", "sub/a.avi"})
        EXPECT_TRUE(fs::exists(folder / kept)) << kept;
    EXPECT_TRUE(log.hasLineWith({"Error removing file: ", held}));
    EXPECT_TRUE(log.hasLineWith({"Removed file: ", "VideoOne.avi"}));
}

}  // namespace
