// The names of the files the program writes before they take their places, and
// of the markers of saves of several files: what the clean-ups remove, and the
// fitter's own files they leave alone.
#include "foundation/temporary_file.h"

#include "tests/foundation/scratch_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using quarn::test::ScratchFileTest;

// Takes its fixture from ScratchFileTest; the second test relies on the fixture's path() to place
// files and stored() to read back what they hold.
class TemporaryFile : public ScratchFileTest {};

TEST_F(TemporaryFile, TellsTheProgramsOwnNamesFromTheFittersFiles) {
    // Each row gives one name and the answer expected from each of four predicates. The rows show
    // which names count as the program's own: exactly ten digits or lowercase hex letters after
    // "quarn-" (nine, eleven, a capital or a "g" all fail), a lowercase ".tmp", and a file's name
    // before the suffix. For earlier markers, the name needs sixteen lowercase hex digits before
    // ".ren". A sixteen-digit ".tmp" name is none of these.
    const struct {
        const char* name;
        bool temporary, marker, earlierMarker, mergeLeftover;
    } cases[] = {
        {"info.client.quarn-0123456789.tmp", true, false, false, false},
        {"Ann report.pdf.quarn-abcdef0123.tmp", true, false, false, true},
        {".x.PDF.quarn-ffffffffff.tmp", true, false, false, true},  // a name typed in capitals
        {"Ride1.avi.quarn-0123456789.ren", false, true, false, false},
        {"Ride1.avi.0123456789abcdef.ren", false, false, true, false},
        // The fitter's own files, whatever they look like.
        {".notes.pdf.backup", false, false, false, false},
        {".Thesis.PDF.draft1", false, false, false, false},
        {".Report.pdf.old123", false, false, false, false},
        {".Report.pdf.Ab12Cd", false, false, false, false},
        {"notes.tmp", false, false, false, false},
        {"info.client.0123456789abcdef.tmp", false, false, false, false},
        {"info.client.quarn-0123456789A.tmp", false, false, false, false},
        {"info.client.quarn-012345678.tmp", false, false, false, false},  // one digit short
        {"info.client.quarn-0123456789.TMP", false, false, false, false},
        {"info.client.quarn-012345678g.tmp", false, false, false, false},
        {"Ride1.avi.0123456789ABCDEF.ren", false, false, false, false},
        {".quarn-0123456789.tmp", false, false, false, false},  // no file's name before it
        {"/data/.quarn-0123456789.tmp", false, false, false, false},
        {".pdf.quarn-0123456789.tmp", true, false, false, false},  // a hidden ".pdf", not a report
        {"", false, false, false, false},
    };
    for (const auto& c : cases) {
        // The three path predicates get a full path under a directory with "@" in its name, while
        // is_merge_leftover gets only the bare name.
        const KZ::string8 path("/data/a@b/" + std::string(c.name));
        EXPECT_EQ(KZ::is_temporary_file(path), c.temporary) << c.name;
        EXPECT_EQ(KZ::is_commit_marker(path), c.marker) << c.name;
        EXPECT_EQ(KZ::is_earlier_commit_marker(path), c.earlierMarker) << c.name;
        EXPECT_EQ(KZ::is_merge_leftover(c.name), c.mergeLeftover) << c.name;
    }
}

TEST_F(TemporaryFile, MadeBesideItsFileUnderANewNameAndPrivate) {
    // Clearing the mask lets the mode check see the permissions create_temporary_beside asks for.
    // The mask is restored before any ASSERT can end the test early.
    const mode_t previousMask = ::umask(0);
    const KZ::string8 target(path("Report.pdf"));
    KZ::string8 first;
    KZ::string8 second;
    KZ::string8 marker;
    // Two content files for one target must get different names; the third asks for a marker
    // beside the same target.
    const int fds[] = {KZ::create_temporary_beside(target, KZ::temporary_kind::content, first),
                       KZ::create_temporary_beside(target, KZ::temporary_kind::content, second),
                       KZ::create_temporary_beside(target, KZ::temporary_kind::marker, marker)};
    ::umask(previousMask);
    for (const int fd : fds) {
        ASSERT_GE(fd, 0);
        // One byte through each descriptor, so stored() can later show that the descriptor wrote
        // to the file whose name was returned.
        EXPECT_EQ(::write(fd, "x", 1), 1);
        ::close(fd);
    }
    EXPECT_NE(first, second);
    for (const KZ::string8& made : {first, second, marker}) {
        // Each name is the target plus a dot and a fixed-length suffix, so the new file sits in
        // the target's own directory.
        EXPECT_EQ(made.size(), target.size() + KZ::temporary_name_extra_bytes);
        EXPECT_EQ(made.compare(0, target.size() + 1, target + "."), 0) << made;
        struct stat info {};
        ASSERT_EQ(::stat(made.c_str(), &info), 0);
        // 07777 keeps the setuid, setgid and sticky bits as well as the permissions, so 0600 means
        // owner read and write and nothing more.
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        EXPECT_EQ(stored(made), "x");
    }
    // is_merge_leftover and is_temporary_of take bare names, so the directory part is cut off at
    // the last '/'.
    const std::string firstName = first.substr(first.rfind('/') + 1);
    EXPECT_TRUE(KZ::is_temporary_file(first) && KZ::is_merge_leftover(firstName)) << first;
    EXPECT_TRUE(KZ::is_temporary_of(firstName, "Report.pdf"));
    EXPECT_FALSE(KZ::is_temporary_of(firstName, "Report"));
    // Accepted here, although is_temporary_file rejects the same sixteen-digit ".tmp" form in the
    // table above.
    EXPECT_TRUE(KZ::is_temporary_of("Ride1.avi.0123456789abcdef.tmp", "Ride1.avi"));  // as an earlier marker names it
    EXPECT_TRUE(KZ::is_commit_marker(marker)) << marker;

    KZ::string8 none;
    // The parent directory does not exist, so creation fails with -1. errno is checked at once,
    // before a later call can change it.
    EXPECT_EQ(KZ::create_temporary_beside(KZ::string8(path("missing/Report.pdf")), KZ::temporary_kind::content, none),
              -1);
    EXPECT_EQ(errno, ENOENT);
}

}  // namespace
