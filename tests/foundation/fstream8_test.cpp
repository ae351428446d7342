/*
 * Checks the UTF-8 file streams on real files in a scratch folder. ofstream8 writes the UTF-8 byte
 * order mark first (in append mode only into an empty file), and in text mode it writes each "\n"
 * as CR LF. ifstream8 in text mode turns CR LF back into "\n" but keeps lone CRs and the mark.
 * Binary mode passes bytes through both ways. Reads are checked both whole and in read() chunks of
 * several sizes, so a CR LF split across two reads is still joined into one "\n".
 */
#include "foundation/fstream8.h"

#include "tests/foundation/scratch_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using quarn::test::ScratchFileTest;

class FileStreams : public ScratchFileTest {
protected:
    // Reads every character through the stream buffer with no formatting, so whitespace and line
    // ends come back as the stream delivers them.
    static std::string read_all(KZ::ifstream8& in) { return std::string(std::istreambuf_iterator<char>(in), {}); }
    // As the record reader takes its input: read() calls of `chunk` bytes.
    static std::string read_in_chunks(const std::string& file, std::size_t chunk) {
        KZ::ifstream8 in(file);
        std::string all;
        std::string buffer(chunk, '\0');
        // The last, partial chunk makes read() fail, yet gcount() is still positive, so its tail
        // is appended. The loop stops only when a read gets nothing at all.
        while (in.read(&buffer[0], static_cast<std::streamsize>(chunk)) || in.gcount() > 0)
            all.append(buffer, 0, static_cast<std::size_t>(in.gcount()));
        return all;
    }
};

TEST_F(FileStreams, TextModeWritesCrLfAndReadsItBack) {
    const std::string file = path("text.txt");
    {
        KZ::ofstream8 out(file);
        ASSERT_TRUE(out.good());
        out << "one\ntwo\n\nthree";
    }
    // In text mode, an empty line becomes CR LF CR LF, and a last line without "\n" gets no line
    // end.
    EXPECT_EQ(stored(file), "\xEF\xBB\xBFone\r\ntwo\r\n\r\nthree");
    KZ::ifstream8 in(file);
    EXPECT_EQ(read_all(in), "\xEF\xBB\xBFone\ntwo\n\nthree");
}

TEST_F(FileStreams, ReadingKeepsLoneCarriageReturns) {
    // Only a CR directly before LF is dropped: "a\r\r\nb\r" keeps its first CR and the trailing CR
    // at the end of the file.
    const struct {
        std::string stored;
        std::string read;
    } cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\rb"},
        {"a\n\rb", "a\n\rb"},
        {"a\r\r\nb\r", "a\r\nb\r"},
    };
    for (const auto& c : cases) {
        store(path("in.txt"), c.stored);
        KZ::ifstream8 in(path("in.txt"));
        EXPECT_EQ(read_all(in), c.read) << testing::PrintToString(c.stored);
        // A chunk of 1 puts every CR and its LF into separate read() calls.
        for (const std::size_t chunk : {1, 2, 3, 4096})
            EXPECT_EQ(read_in_chunks(path("in.txt"), chunk), c.read) << testing::PrintToString(c.stored) << chunk;
    }
}

// The filter works on blocks; a CR LF split between two blocks is still one line end.
TEST_F(FileStreams, CrLfAcrossBlockBoundaries) {
    std::string content;
    std::string expected;
    // The content grows to at least 300000 bytes of 21-byte lines, so it spans many blocks.
    while (content.size() < 300000) {
        content += "line of some length\r\n";
        expected += "line of some length\n";
    }
    // Each line is 21 bytes, so shifts 0 to 20 put every byte of a line on a given block boundary
    // once.
    for (std::size_t shift = 0; shift < 21; ++shift) {  // every place of a line on the boundary
        store(path("big.txt"), std::string(shift, 'x') + content);
        KZ::ifstream8 in(path("big.txt"));
        EXPECT_EQ(read_all(in), std::string(shift, 'x') + expected);
        for (const std::size_t chunk : {65535, 65536, 65537, 200000})
            ASSERT_EQ(read_in_chunks(path("big.txt"), chunk), std::string(shift, 'x') + expected) << chunk;
    }
}

TEST_F(FileStreams, BinaryModePassesBytesThrough) {
    const std::string file = path("bin.dat");
    {
        // Even binary mode writes the mark first, but the "\n" and CR LF that follow are stored as
        // given.
        KZ::ofstream8 out(file, std::ios::out | std::ios::binary);
        out << "a\nb\r\n";
    }
    EXPECT_EQ(stored(file),
              "\xEF\xBB\xBF"
              "a\nb\r\n");
    KZ::ifstream8 in(file, std::ios::binary);
    EXPECT_EQ(read_all(in),
              "\xEF\xBB\xBF"
              "a\nb\r\n");
}

TEST_F(FileStreams, AppendingPutsTheMarkOnlyIntoAnEmptyFile) {
    const std::string file = path("log.txt");
    // Each pass opens the file again in append mode. The mark goes in only on the first open, when
    // the file is still empty.
    for (const char* text : {"first\n", "second\n"}) {
        KZ::ofstream8 out(file, std::ios::app);
        out << text;
    }
    EXPECT_EQ(stored(file),
              "\xEF\xBB\xBF"
              "first\r\nsecond\r\n");
}

TEST_F(FileStreams, FailedOpensSetTheFailBit) {
    KZ::ifstream8 in(path("missing.txt"));
    EXPECT_TRUE(in.fail());
    EXPECT_FALSE(in.is_open());
    KZ::ofstream8 out(path("no/such/folder.txt"));
    EXPECT_TRUE(out.fail());
    // A failed open does not create the missing parent folders.
    EXPECT_FALSE(std::filesystem::exists(path("no")));
}

TEST_F(FileStreams, Utf8PathsAreUsedAsTheyAre) {
    // Builds a string32 path from a scratch-folder name written in multi-byte UTF-8, then checks
    // that the bytes were stored under that same UTF-8 name.
    const KZ::string32 name(
        ("/" + std::string("Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC.txt")).insert(0, scratch().string()).c_str());
    {
        KZ::ofstream8 out(name);
        out << "x";
    }
    EXPECT_EQ(stored(path("Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC.txt")), "\xEF\xBB\xBFx");
}

}  // namespace
