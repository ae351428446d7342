// Plain bytes and copies written the way records are.

#include "foundation/atomic_file.h"

#include "tests/foundation/scratch_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <iterator>
#include <random>
#include <vector>

namespace {

using quarn::test::ScratchFileTest;

// Fixture over ScratchFileTest that adds two checks: no temporary file is left behind, and written
// files end up private.
class AtomicFile : public ScratchFileTest {
protected:
    // Counts every entry directly inside the scratch folder, whether file or folder, so a leftover
    // temporary file shows up as one entry too many.
    std::size_t files_in_scratch() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(scratch()), {}));
    }
    // Permission bits of `file`, including the setuid, setgid and sticky bits kept by the 07777
    // mask; gives 0 when stat fails, so a missing file can never pass a check for 0600.
    static unsigned mode_of(const std::string& file) {
        struct stat info {};
        return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
};

TEST_F(AtomicFile, BytesAndCopiesArriveUnchangedAndPrivate) {
    // The umask of 022 would still allow 0644, so a mode of 0600 afterwards must come from the
    // functions under test. The mask is restored before any expectation runs.
    const mode_t previousMask = ::umask(022);
    // The length 12 is given explicitly so the embedded NUL and the 0xff byte are kept rather than
    // ending the string.
    std::string bytes("line\nend\r\n\0\xff", 12);
    std::mt19937 random(3);
    for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(random());  // more than one copy chunk
    // old.png already exists with mode 0644, so the later check for 0600 shows that overwriting
    // does not keep the old file's mode.
    store(path("old.png"), "old");
    ::chmod(path("old.png").c_str(), 0644);
    const bool written = KZ::write_bytes_to_file(path("old.png"), bytes).ok();
    const bool copied = KZ::copy_file_to(path("old.png"), path("copy.avi")).ok();
    // The comma expression stores an empty source first and then copies it, so a zero-byte copy
    // must also succeed.
    const bool emptyCopied = (store(path("empty"), ""), KZ::copy_file_to(path("empty"), path("empty copy")).ok());
    ::umask(previousMask);

    EXPECT_TRUE(written);
    EXPECT_TRUE(copied);
    EXPECT_TRUE(emptyCopied);
    EXPECT_EQ(stored(path("old.png")), bytes);
    EXPECT_EQ(stored(path("copy.avi")), bytes);
    EXPECT_EQ(stored(path("empty copy")), "");
    EXPECT_EQ(mode_of(path("old.png")), 0600u);
    EXPECT_EQ(mode_of(path("copy.avi")), 0600u);
    // The four entries are old.png, copy.avi, empty and empty copy.
    EXPECT_EQ(files_in_scratch(), 4u);  // no temporary file left behind
}

// copy_files_to returns one result per requested copy, in the same order. An empty text() means
// success, and a failed copy does not stop the copies after it.
TEST_F(AtomicFile, CopiesMadeTogetherArriveWholeAndPrivateAndEachFailureIsItsOwn) {
    std::string bytes;
    std::mt19937 random(5);
    for (int i = 0; i < 150000; ++i) bytes += static_cast<char>(random());  // more than one copy chunk
    store(path("big"), bytes);
    store(path("empty"), "");
    std::filesystem::create_directories(path("sub"));
    // sub/kept already holds other bytes, so the last case shows that a batched copy replaces an
    // existing target.
    store(path("sub/kept"), "previous bytes");
    std::filesystem::create_directories(path("folder"));
    const struct {
        KZ::file_copy copy;
        std::string failure;
    } cases[] = {
        {{path("big"), path("sub/big copy")}, ""},
        {{path("missing"), path("sub/x")}, "Could not read \"" + path("missing") + "\": No such file or directory"},
        {{path("empty"), path("no such folder/e")},
         "Could not write \"" + path("no such folder/e") + "\": No such file or directory"},
        {{path("folder"), path("sub/y")}, "Could not read \"" + path("folder") + "\": Is a directory"},
        {{path("empty"), path("sub/empty copy")}, ""},
        {{path("big"), path("sub/kept")}, ""},
    };
    std::vector<KZ::file_copy> copies;
    for (const auto& c : cases) copies.push_back(c.copy);

    const std::vector<KZ::file_result> results = KZ::copy_files_to(copies);
    ASSERT_EQ(results.size(), std::size(cases));
    // Each failure text follows the form Could not read or Could not write, then the quoted path,
    // then the system's error message; the index is printed to show which case failed.
    for (std::size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].text(), cases[i].failure) << i;
    EXPECT_EQ(stored(path("sub/big copy")), bytes);
    EXPECT_EQ(stored(path("sub/empty copy")), "");
    // The old bytes were replaced whole by the big source.
    EXPECT_EQ(stored(path("sub/kept")), bytes);
    EXPECT_EQ(mode_of(path("sub/big copy")), 0600u);
    // Only the copies made, no temporary file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("sub")), {}), 3);
    EXPECT_EQ(files_in_scratch(), 4u);  // big, empty, sub, folder
}

TEST_F(AtomicFile, AFailedCopyOrWriteLeavesTheTargetWhole) {
    store(path("target"), "previous bytes");
    std::filesystem::create_directories(path("folder"));
    // These four calls fail before any byte of the target could change; an empty path also fails.
    EXPECT_FALSE(KZ::copy_file_to(path("missing"), path("target")));
    EXPECT_FALSE(KZ::copy_file_to(path("folder"), path("target")));
    EXPECT_FALSE(KZ::write_bytes_to_file(path("no such folder/target"), "x"));
    EXPECT_FALSE(KZ::write_bytes_to_file("", "x"));

    // A full disk shows up as a failing write or close.
    store(path("source"), std::string(100000, 's'));
    // The file-size limit is lowered to 4096 bytes, so writing 100000 bytes fails with EFBIG (File
    // too large), much as a full disk would.
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    small.rlim_cur = 4096;
    // SIGXFSZ is ignored before the limit is lowered, because its default action ends the process
    // instead of letting the write fail.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const KZ::file_result copied = KZ::copy_file_to(path("source"), path("target"));
    const KZ::file_result written = KZ::write_bytes_to_file(path("target"), std::string(100000, 'w'));
    // The limit and the handler are restored before the expectations, so a failing check cannot
    // leave the process limited.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);

    // The failure names the file that could not be written and the system's reason.
    for (const KZ::file_result& result : {copied, written})
        EXPECT_EQ(result.text(), "Could not write \"" + path("target") + "\": File too large");
    // Both failed writes exceeded the limit, yet the target still holds its previous bytes and no
    // partial file remains.
    EXPECT_EQ(stored(path("target")), "previous bytes");
    EXPECT_EQ(files_in_scratch(), 3u);  // target, folder, source
}

TEST_F(AtomicFile, AFailureNamesTheFileAndTheSystemsReason) {
    store(path("source"), "bytes");
    std::filesystem::create_directories(path("folder"));
    std::filesystem::create_directories(path("read-only"));
    ::chmod(path("read-only").c_str(), 0500);
    const struct {
        KZ::file_result result;
        std::string text;
    } cases[] = {
        {KZ::write_bytes_to_file(path("no such folder/target"), "x"),
         "Could not write \"" + path("no such folder/target") + "\": No such file or directory"},
        {KZ::copy_file_to(path("source"), path("no such folder/target")),
         "Could not write \"" + path("no such folder/target") + "\": No such file or directory"},
        {KZ::copy_file_to(path("missing"), path("target")),
         "Could not read \"" + path("missing") + "\": No such file or directory"},
        {KZ::copy_file_to(path("folder"), path("target")), "Could not read \"" + path("folder") + "\": Is a directory"},
        {KZ::write_bytes_to_file(path("source/target"), "x"),
         "Could not write \"" + path("source/target") + "\": Not a directory"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result.text(), c.text);

    // The owner's write bit means nothing to the superuser.
    if (::geteuid() != 0) {
        // This check is skipped when running as root.
        EXPECT_EQ(KZ::write_bytes_to_file(path("read-only/target"), "x").text(),
                  "Could not write \"" + path("read-only/target") + "\": Permission denied");
    }
    ::chmod(path("read-only").c_str(), 0700);
    // None of the failed calls created a file named target in the scratch folder.
    EXPECT_FALSE(std::filesystem::exists(path("target")));
}

}  // namespace
