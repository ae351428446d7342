/*
 * Tests writing and reading a sample record as an indented XML file, and also reads the XML
 * reader's tokens directly. Writing goes through a temporary file beside the target, so the tests
 * check the exact bytes, owner-only permissions from the start, that no files are left behind, and
 * that a failing serialize, a missing folder or a file-size limit leaves the earlier file
 * unchanged. Reading is checked for random Unicode round trips, line-end styles, byte-order marks
 * and declarations, and cut files. Each failure is checked for its status, printed message and
 * error hook. Every test works inside the scratch fixture's folder.
 */
#include "foundation/deserializer_xml.h"
#include "foundation/fstream8.h"
#include "foundation/temporary_file.h"
#include "foundation/serializable.h"

#include "tests/foundation/failing_stream.h"
#include "tests/foundation/sample_record.h"
#include "tests/foundation/scratch_files.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

using quarn::test::SampleRecord;
using quarn::test::ScratchFileTest;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class RecordFile : public ScratchFileTest {
protected:
    // Counts every entry in the scratch folder, so a stray temporary file after a write raises the
    // count above one.
    std::size_t files_in_scratch() const {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(scratch()), {}));
    }

    // The ampersand must be escaped when written, and the newline in notes splits it into two
    // segment elements.
    static SampleRecord example() {
        SampleRecord record;
        record.name = "A & B";
        record.count = 3;
        record.x = "1.5";
        record.notes = "first line\nsecond line";
        return record;
    }
};

TEST_F(RecordFile, WritesTheWorkedExampleByteForByte) {
    SampleRecord record = example();
    record.set_file_name(path("example.record"));
    CaptureStdout();
    EXPECT_EQ(record.write_file(), KZ::status_okay);
    EXPECT_EQ(GetCapturedStdout(), "Wrote \"" + path("example.record") + "\"\n");
    // Lines end in CR LF, each nesting level adds a tab, and x sits inside a child element.
    EXPECT_EQ(stored(path("example.record")),
              "<record>\r\n\t<name>A &amp; B</name>\r\n\t<count>3</count>\r\n\t<child>\r\n"
              "\t\t<x>1.5</x>\r\n\t</child>\r\n\t<notes>\r\n\t\t<segment>first line</segment>\r\n"
              "\t\t<segment>second line</segment>\r\n\t</notes>\r\n</record>\r\n");
    EXPECT_EQ(files_in_scratch(), 1u);  // no temporary file left behind
}

// Looks at the temporary file while the record is being written into it.
class ModeProbe : public SampleRecord {
public:
    explicit ModeProbe(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // The permission bits of the temporary file as seen during serialize, or -1 if none was found.
    mutable int temporaryMode = -1;

    // write_file calls serialize while its temporary file exists, so scanning the folder here
    // catches that file's mode before the content goes into it.
    KZ::status serialize(KZ::serializer& out) const override {
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (KZ::is_temporary_file(entry.path().string())) {
                struct stat info {};
                if (::stat(entry.path().c_str(), &info) == 0) temporaryMode = info.st_mode & 07777;
            }
        }
        return SampleRecord::serialize(out);
    }

private:
    std::filesystem::path folder_;
};

TEST_F(RecordFile, OnlyTheOwnerMayReadTheFileFromTheMomentItIsWritten) {
    // With mask 022 and an existing 0644 file, a mode of 0600 can only come from the writer
    // setting it; the mask is put back before any assertion can end the test.
    const mode_t previousMask = ::umask(022);  // a usual mask would leave files readable by all
    store(path("operator.record"), "old");
    ::chmod(path("operator.record").c_str(), 0644);
    ModeProbe record(scratch());
    record.set_file_name(path("operator.record"));
    CaptureStdout();
    const KZ::status written = record.write_file();
    GetCapturedStdout();
    ::umask(previousMask);

    EXPECT_EQ(written, KZ::status_okay);
    // The temporary file was 0600 while being written, and the final file is 0600 even though the
    // old one was 0644.
    EXPECT_EQ(record.temporaryMode, 0600);
    struct stat info {};
    ASSERT_EQ(::stat(path("operator.record").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(RecordFile, RandomUnicodeSurvivesAWriteAndARead) {
    std::mt19937 random(7);
    for (int round = 0; round < 30; ++round) {
        SampleRecord written;
        for (KZ::string8* field : {&written.name, &written.x, &written.notes}) {
            for (int i = 0; i < 25; ++i) {
                std::uint32_t cp = 1 + random() % 0x10FFFF;
                // Surrogates have no UTF-8 form of their own, so they become '&', which also
                // exercises escaping.
                if (cp >= 0xD800 && cp <= 0xDFFF) cp = '&';
                if (cp == '\r' || cp == 0xFEFF) cp = '<';  // a CR inside a value is not kept apart from LF
                // Only notes may hold line breaks, since notes are written as separate segments.
                if (field != &written.notes && cp == '\n') cp = '>';
                field->append_code_point(static_cast<std::int32_t>(cp));
            }
        }
        // Whitespace at a value's edges is layout, so the values start and end with text.
        for (KZ::string8* field : {&written.name, &written.x}) *field = "[" + *field + "]";
        written.notes = "\n\n[" + written.notes + "]\n";  // leading and empty lines are kept
        written.count = static_cast<std::int32_t>(random());
        written.set_file_name(path("random.record"));
        CaptureStdout();
        ASSERT_EQ(written.write_file(), KZ::status_okay);
        SampleRecord read;
        read.set_file_name(path("random.record"));
        EXPECT_EQ(read.read_file(), KZ::status_okay);
        GetCapturedStdout();
        EXPECT_EQ(read.name, written.name);
        EXPECT_EQ(read.x, written.x);
        EXPECT_EQ(read.notes, written.notes);
        EXPECT_EQ(read.count, written.count);
    }
}

TEST_F(RecordFile, ReadingTakesEveryLineEndStyleAMarkAndADeclaration) {
    const std::string body = "<record>\n\t<name>n</name>\n\t<child>\n\t\t<x>2</x>\n\t</child>\n</record>";
    // Each body is tried after a UTF-8 byte-order mark and after an XML declaration, with four
    // line-end styles, including a lone CR and LF CR.
    for (const std::string& text : {"\xEF\xBB\xBF" + body, "<?xml version=\"1.0\" ?>\n" + body}) {
        for (const char* line_end : {"\n", "\r\n", "\r", "\n\r"}) {
            std::string file_text;
            for (char c : text) file_text += c == '\n' ? std::string(line_end) : std::string(1, c);
            store(path("in.record"), file_text);
            SampleRecord record;
            record.set_file_name(path("in.record"));
            CaptureStdout();
            EXPECT_EQ(record.read_file(), KZ::status_okay);
            // Nothing may be printed, so none of these forms counts as an error.
            EXPECT_EQ(GetCapturedStdout(), "");
            EXPECT_EQ(record.name, "n");
            EXPECT_EQ(record.x, "2");
        }
    }
}

// Every token of a file as "kind name value", and the errors logged, read in the
// given mode.
std::vector<std::string> tokens_and_errors(const std::string& file, std::ios::openmode mode) {
    // The mode is a parameter so the same file can be read both as raw bytes and in text mode.
    KZ::ifstream8 in(file, mode);
    KZ::deserializer_XML reader(&in);
    std::vector<std::string> read;
    KZ::string8 name, value;
    // The loop stops only after recording the token_end token itself, so every list has it before
    // any errors.
    for (int kind = 0; kind != KZ::token_end;) {
        kind = reader.next_token(name, value);
        read.push_back(std::to_string(kind) + " " + name + " " + value);
    }
    // Errors follow the tokens, so a clean read never ends in an error line.
    for (int n = 0; n < reader.error_count(); ++n)
        read.push_back("error " + std::to_string(reader.error_code(n)) + " line " + std::to_string(reader.error_line(n)));
    return read;
}

TEST_F(RecordFile, AWellFormedFileGivesTheSameTokensReadAsStoredAsReadThroughTextMode) {
    // Records are read from their stored bytes and the reader takes CR LF itself;
    // text mode used to turn CR LF into LF first.
    std::string values;
    for (int length = 0; length < 70; ++length) {  // every place of a line's end in a 16-byte step
        values += "\t<v" + std::to_string(length) + ">" + std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26)) +
                  "</v" + std::to_string(length) + ">\n";
        // A second element per line adds 0 to 16 leading spaces, entity references and a non-ASCII
        // UTF-8 sequence.
        values += "\t<e>" + std::string(static_cast<std::size_t>(length % 17), ' ') + "x &amp; \xC3\xA9 &lt;</e>\n";
    }
    const std::string texts[] = {
        "<record>\n\t<name>A &amp; B</name>\n\t<child>\n\t\t<x>1.5</x>\n\t</child>\n\t<notes>\n\t\t<segment>"
        "first</segment>\n\t</notes>\n</record>\n",
        "\xEF\xBB\xBF<?xml version=\"1.0\" ?>\n<!-- a comment -->\n<r a=\"1\" b='2'>\n<t>one\ntwo\n\nthree</t>\n<e/>\n"
        "<_0>\xE2\x82\xAC</_0>\n</r>",
        "<r>\n" + values + "</r>\n",
        // Longer than one block of the reader, with a line across the block's end.
        "<r>\n" + std::string(70000, ' ') + "<long>" + std::string(70000, 'z') + "</long>\n" + values + "</r>\n",
    };
    for (const std::string& text : texts) {
        for (const char* line_end : {"\r\n", "\n", "\r"}) {
            std::string stored_text;
            for (char c : text) stored_text += c == '\n' ? std::string(line_end) : std::string(1, c);
            store(path("in.record"), stored_text);
            // The same stored bytes are read as binary and in text mode, and the token lists must
            // match for every line-end style.
            const std::vector<std::string> binary = tokens_and_errors(path("in.record"), std::ios::binary);
            EXPECT_EQ(binary, tokens_and_errors(path("in.record"), std::ios::in))
                << testing::PrintToString(text.substr(0, 40)) << testing::PrintToString(line_end);
            // More than three entries means real tokens came out, and a last entry that is not an
            // error means none was logged.
            EXPECT_GT(binary.size(), 3u);
            EXPECT_EQ(binary.back().rfind("error", 0), std::string::npos) << binary.back();
        }
    }
    // And the tokens are the values written, whatever their length.
    const std::vector<std::string> read = tokens_and_errors(path("in.record"), std::ios::binary);
    for (int length = 0; length < 70; ++length) {
        // Each leaf element is expected as kind 2 with its name and its whole value, even at 69
        // characters.
        const std::string token = "2 v" + std::to_string(length) + " " +
                                  std::string(static_cast<std::size_t>(length), static_cast<char>('a' + length % 26));
        EXPECT_NE(std::find(read.begin(), read.end(), token), read.end()) << token;
    }
    // The entity references come back decoded in the value.
    EXPECT_NE(std::find(read.begin(), read.end(), "2 e x & \xC3\xA9 <"), read.end());
}

TEST_F(RecordFile, ReadOutcomesAndWhatIsPrinted) {
    const struct {
        const char* content;  // null: no file
        // The status that the sample record's deserialize is made to return through forced_result.
        std::uint16_t deserialize_result;
        // The status read_file returns: only the top hex digit of the forced status survives.
        std::uint16_t result;
        // The expected output. An error name is printed, with no newline, for some low codes, and
        // @ is replaced by the file's path.
        const char* printed;
    } cases[] = {
        {"<record>\n</record>\n", 0x1003, 0x1000, ""},
        {"<record>\n</record>\n", 0x8007, 0x8000, "Error_UnknownTag"},
        {"<record>\n</record>\n", 0x8006, 0x8000, "Error_NestMismatch"},
        {"<record>\n</record>\n", 0x8000, 0x8000, "Error_None"},
        {"<record>\n</record>\n", 0x8123, 0x8000, ""},
        {"<operator>\n</operator>\n", 0, 0x8000, "Encountered an unknown tag while deserializing: operator\n"},
        {"", 0, 0x8000, "Encountered an unknown tag while deserializing: \n"},
        {nullptr, 0, 0x8000, "Can't open file: @: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        const std::string file = path("case.record");
        // Removing the file first keeps the previous case's file from satisfying the no-file case.
        std::filesystem::remove(file);
        if (c.content != nullptr) store(file, c.content);
        SampleRecord record;
        record.forced_result = c.deserialize_result;
        record.set_file_name(file);
        CaptureStdout();
        const KZ::status result = record.read_file();
        std::string printed = c.printed;
        if (const auto at = printed.find('@'); at != std::string::npos) printed.replace(at, 1, file);
        EXPECT_EQ(result, c.result) << c.printed;
        EXPECT_EQ(GetCapturedStdout(), printed);
    }
}

// No file name is set, so both calls fail without printing anything.
TEST_F(RecordFile, AnEmptyFileNameFailsSilently) {
    SampleRecord record;
    CaptureStdout();
    EXPECT_EQ(record.read_file(), KZ::status_failure);
    EXPECT_EQ(record.write_file(), KZ::status_failure);
    EXPECT_EQ(GetCapturedStdout(), "");
}

TEST_F(RecordFile, WritingIntoAMissingFolderCreatesNothing) {
    SampleRecord record = example();
    record.set_file_name(path("missing/example.record"));
    CaptureStdout();
    EXPECT_EQ(record.write_file(), KZ::status_failure);
    EXPECT_EQ(GetCapturedStdout(), "Can't open file to write object to \"" + path("missing/example.record") +
                                       "\": No such file or directory\n");
    // The write fails when opening the file and does not create the missing folder.
    EXPECT_FALSE(std::filesystem::exists(path("missing")));
}

TEST_F(RecordFile, AFailingSerializeLeavesThePreviousFileUnchanged) {
    const std::string file = path("kept.record");
    store(file, "previous bytes");
    SampleRecord record = example();
    // A failure status with low bits 7; write_file still returns plain status_failure.
    record.forced_result = KZ::status_failure | 7;
    record.set_file_name(file);
    CaptureStdout();
    EXPECT_EQ(record.write_file(), KZ::status_failure);
    EXPECT_EQ(GetCapturedStdout(), "Could not write \"" + file + "\": the content could not be written\n");
    EXPECT_EQ(stored(file), "previous bytes");
    EXPECT_EQ(files_in_scratch(), 1u);
}

// A full disk shows up as a failing write or close: the old file must survive it.
TEST_F(RecordFile, AFullDiskLeavesThePreviousFileUnchanged) {
    const std::string file = path("kept.record");
    store(file, "previous bytes");
    SampleRecord record = example();
    record.notes = std::string(200000, 'n');
    record.set_file_name(file);

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit small = previous;
    // 4096 bytes is far below the 200000-character notes, so writing the temporary file hits the
    // limit.
    small.rlim_cur = 4096;
    // Going over the limit otherwise raises SIGXFSZ, whose default action ends the process. With
    // the signal ignored, the write fails with EFBIG, printed as File too large.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    CaptureStdout();
    const KZ::status result = record.write_file();
    const std::string printed = GetCapturedStdout();
    // The limit and the signal handler are restored before any assertion, so a failing check
    // cannot leave them in force for later tests.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_EQ(result, KZ::status_failure);
    EXPECT_EQ(printed, "Could not write \"" + file + "\": File too large\n");
    EXPECT_EQ(stored(file), "previous bytes");
    EXPECT_EQ(files_in_scratch(), 1u);
}

// The sample record ends with okay at the end of input, as records once did:
// the file itself must say it was cut.
TEST_F(RecordFile, AFileCutShortAnywhereInsideItsRecordIsAFailureThatSaysWhere) {
    SampleRecord record = example();
    record.set_file_name(path("whole.record"));
    CaptureStdout();
    ASSERT_TRUE(record.write_file().is_okay());
    const std::string whole = stored(path("whole.record"));
    const std::string cut_file = path("cut.record");
    // Every prefix that stops short of the last '>', starting from the empty file, must fail and
    // name the file.
    for (std::size_t length = 0; length <= whole.rfind('>'); ++length) {
        store(cut_file, whole.substr(0, length));
        SampleRecord read;
        read.set_file_name(cut_file);
        const KZ::file_result result = read.read_file_result();
        EXPECT_FALSE(result.ok()) << whole.substr(0, length);
        EXPECT_EQ(result.file(), cut_file);
        EXPECT_EQ(read.read_file(), KZ::status_failure);
    }
    // Cut after the line of "<child>", and inside the value of "x".
    const struct {
        std::size_t length;
        const char* reason;
    } cases[] = {
        {whole.find("<child>\r\n") + 9, "input ends inside \"child\" at line 4"},
        {whole.find("1.5") + 1, "input ends inside \"x\" at line 5"},
    };
    for (const auto& c : cases) {
        store(cut_file, whole.substr(0, c.length));
        SampleRecord read;
        read.set_file_name(cut_file);
        EXPECT_EQ(read.read_file_result().text(), "Could not read \"" + cut_file + "\": " + c.reason);
    }
    GetCapturedStdout();

    SampleRecord read;
    read.set_file_name(path("whole.record"));
    EXPECT_TRUE(read.read_file_result().ok());
    // Reading the whole file joins the two segments back together with a newline.
    EXPECT_EQ(read.notes, "first line\nsecond line");
}

TEST_F(RecordFile, ReadErrorsReachTheHookEvenWhenTheReadSucceeds) {
    std::vector<KZ::read_error_report> reports;
    KZ::set_read_error_hook([&](const KZ::read_error_report& report) { reports.push_back(report); });
    store(path("bad.record"), "<record>\n\t<name>AT&T</name>\n\t<x>1</y>\n</record>\n");
    SampleRecord record;
    record.set_file_name(path("bad.record"));
    const KZ::status result = record.read_file();
    store(path("good.record"), "<record>\n</record>\n");
    record.set_file_name(path("good.record"));
    record.read_file();
    // The hook captures reports by reference, so it is cleared before the vector goes out of
    // scope.
    KZ::set_read_error_hook(nullptr);

    EXPECT_EQ(result, KZ::status_okay);
    // The bad character is kept as ?, and the read still succeeds.
    EXPECT_EQ(record.name, "AT?T");
    ASSERT_EQ(reports.size(), 1u);  // the clean file reports nothing
    EXPECT_EQ(reports[0].file_name, path("bad.record"));
    EXPECT_EQ(reports[0].error_count, 2);
    EXPECT_EQ(reports[0].first_code, KZ::Error_BadValue);
    EXPECT_EQ(reports[0].first_name, "Error_BadValue");
    EXPECT_EQ(reports[0].first_line, 2);
}

TEST_F(RecordFile, AFolderInPlaceOfTheFileFailsAndIsReported) {
    const std::string folder = path("info.client");
    std::filesystem::create_directories(folder);
    std::vector<KZ::read_error_report> reports;
    KZ::set_read_error_hook([&](const KZ::read_error_report& report) { reports.push_back(report); });
    SampleRecord record;
    record.set_file_name(folder);
    CaptureStdout();
    const KZ::status result = record.read_file();
    const std::string printed = GetCapturedStdout();
    KZ::set_read_error_hook(nullptr);

    EXPECT_EQ(result, KZ::status_failure);
    // Opening a folder fails with Is a directory, which is both printed and passed to the hook as
    // a file read error.
    EXPECT_EQ(printed, "Can't open file: " + folder + ": Is a directory\n");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first_code, KZ::Error_FileReadError);
}

TEST_F(RecordFile, AReadErrorEndsTheTokensAndIsLogged) {
    // After this text the reader is expected to meet a read error rather than a clean end of
    // input.
    quarn::test::FailingStream input("<record>\n\t<name>n</name>\n\t<count>");
    KZ::deserializer_XML reader(&input.stream);
    KZ::string8 name, value;
    int kind = KZ::token_error;
    // At most ten calls are made, so a reader that never reaches token_end cannot hang the test.
    for (int i = 0; i < 10 && kind != KZ::token_end; ++i) kind = reader.next_token(name, value);
    EXPECT_EQ(kind, KZ::token_end);
    ASSERT_GE(reader.error_count(), 1);
    EXPECT_EQ(reader.error_code(reader.error_count() - 1), KZ::Error_FileReadError);
}

TEST_F(RecordFile, DeserializeIfNamedChecksTheFirstName) {
    std::istringstream in("<other>\n</other>");
    KZ::deserializer_XML reader(&in);
    SampleRecord record;
    // A root named other is refused; the same record then reads a root named record.
    EXPECT_EQ(record.deserialize_if_named(reader, "record"), KZ::status_failure);
    std::istringstream good("<record>\n<name>n</name>\n</record>");
    KZ::deserializer_XML good_reader(&good);
    EXPECT_EQ(record.deserialize_if_named(good_reader, "record"), KZ::status_okay);
    EXPECT_EQ(record.name, "n");
}

TEST_F(RecordFile, ReadObjectHandsTheReaderToTheRecord) {
    std::istringstream in("<outer>\n<record>\n<name>n</name>\n</record>\n</outer>");
    KZ::deserializer_XML reader(&in);
    // skip_to_name leaves the reader at the start of record, so read_object can hand it on.
    ASSERT_TRUE(reader.skip_to_name("record"));
    SampleRecord record;
    EXPECT_EQ(reader.read_object(record), KZ::token_end_object);
    EXPECT_EQ(record.name, "n");
    // read_object consumes up to the record's closing tag, so the current level is back to outer.
    EXPECT_EQ(reader.level_name(), "outer");

    record.forced_result = KZ::status_failure | 7;
    // When the record's deserialize fails, read_object gives token_error and logs a syntax error
    // whose text names the current level, outer.
    EXPECT_EQ(reader.read_object(record), KZ::token_error);
    EXPECT_EQ(reader.error_code(0), KZ::Error_BadSyntax);
    EXPECT_EQ(reader.error_text(0), "outer");
}

}  // namespace
