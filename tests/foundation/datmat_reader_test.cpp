/*
 * Checks the Datmat text reader against whole inputs. Each test feeds a stream to
 * deserializer_Datmat, pulls tokens with next_token until the end token, and compares both the
 * tokens and the logged errors (code and text, in log order) with expected lists. The golden and
 * header tests cover the %Datmat header, which sets format, syntax and encoding but yields no
 * tokens. The case table covers malformed lines and how the reader recovers from them. The last
 * tests cover a missing stream, a stream that throws, a folder opened as a file and very deep
 * nesting, and each of these must still reach the end token.
 */
#include "foundation/deserializer_datmat.h"
#include "foundation/fstream8.h"
#include "tests/foundation/failing_stream.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using KZ::deserializer;

// One next_token result; operator== lets EXPECT_EQ compare whole token vectors element by element.
struct Token {
    int kind;
    std::string name;
    std::string value;
    bool operator==(const Token& o) const { return kind == o.kind && name == o.name && value == o.value; }
};

struct Logged {
    int code;
    std::string text;
    bool operator==(const Logged& o) const { return code == o.code && text == o.text; }
};

// Prints a token as {kind 'name' 'value'}, so a failed vector comparison shows exactly which token
// differs.
std::ostream& operator<<(std::ostream& out, const Token& t) {
    return out << "{" << t.kind << " '" << t.name << "' '" << t.value << "'}";
}

std::ostream& operator<<(std::ostream& out, const Logged& e) {
    return out << "{" << e.code << " '" << e.text << "'}";
}

// Every token up to and including the end of input (at most 100).
std::vector<Token> readAll(KZ::deserializer_Datmat& reader) {
    std::vector<Token> tokens;
    KZ::string8 name, value;
    // The cap of 100 stops a reader that never reaches the end from hanging the test. If the cap
    // is hit, the last token is not the end token and the comparison fails instead.
    for (int i = 0; i < 100; ++i) {
        const int kind = reader.next_token(name, value);
        tokens.push_back({kind, name, value});
        if (kind == KZ::token_end) break;
    }
    return tokens;
}

// Copies every logged error's code and text in log order, so a test can compare the errors as one
// list.
std::vector<Logged> errorsOf(const KZ::deserializer_Datmat& reader) {
    std::vector<Logged> errors;
    for (int i = 0; i < reader.error_count(); ++i) errors.push_back({reader.error_code(i), reader.error_text(i)});
    return errors;
}

TEST(DatmatReader, GoldenExample) {
    // A tab separates name from value, and each line inside an object starts with one "| " per
    // level. The "::" line names columns x, y and z. The "point{}" row opens an object whose cells
    // become the values of those names in turn, and then closes it.
    std::istringstream input(
        "%Datmat{\n"
        "| encoding:\tUTF-8\n"
        "| syntax:\t1.0\n"
        "| }%Datmat\n"
        "name:\tvalue\n"
        "body{\n"
        "| ::\tx\ty\tz\n"
        "| point{}\t1.5\t2\t3\n"
        "| %:\ta comment\n"
        "| }body\n");
    KZ::deserializer_Datmat reader(&input);
    // The header yields no tokens, so the first token is name:value. The "%:" line gives kind 8
    // with name "%" and the rest of the line as its value. The list ends with kind 1, the end
    // token that stops readAll.
    const std::vector<Token> expected{
        {2, "name", "value"}, {3, "body", ""},  {3, "point", ""},      {2, "x", "1.5"}, {2, "y", "2"},
        {2, "z", "3"},        {4, "point", ""}, {8, "%", "a comment"}, {4, "body", ""}, {1, "", ""},
    };
    EXPECT_EQ(readAll(reader), expected);
    EXPECT_EQ(reader.error_count(), 0) << testing::PrintToString(errorsOf(reader));
    EXPECT_EQ(reader.format(), "Datmat");
    EXPECT_EQ(reader.syntax(), "1.0");
    EXPECT_EQ(reader.encoding(), "UTF-8");
    // The depth is back to 0 once body has closed.
    EXPECT_EQ(reader.depth(), 0);
}

TEST(DatmatReader, HeaderSetsSyntaxAndSkipsOptionalLines) {
    // Uses CR LF line ends. The header keys class, version and date log no errors. With no
    // encoding line, encoding stays empty.
    std::istringstream input(
        "%Datmat{\r\n| syntax:\t2.5\r\n| class:\tpod\r\n| version:\t3\r\n| date:\t2020\r\n| }%Datmat\r\nk:\tv\r\n");
    KZ::deserializer_Datmat reader(&input);
    const std::vector<Token> expected{{2, "k", "v"}, {1, "", ""}};
    EXPECT_EQ(readAll(reader), expected);
    EXPECT_EQ(reader.syntax(), "2.5");
    EXPECT_EQ(reader.encoding(), "");
    EXPECT_EQ(reader.error_count(), 0);
}

// One table row: `what` labels a failure, and the expected tokens and errors are each compared in
// full.
struct Case {
    const char* what;
    const char* input;
    std::vector<Token> tokens;
    std::vector<Logged> errors;
};

// Short names for the error codes used in the table below.
const int nest = KZ::Error_NestMismatch;
const int syntax = KZ::Error_BadSyntax;
const int unexpected = KZ::Error_UnexpectedCharacter;

// A malformed line yields kind 0 with whatever name was read, and reading goes on with the next
// line. Suffixes from "**" are appended per column: "1" becomes "1mm", and z with no cell gets
// just "km". A fourth cell beyond three names ("6") is dropped without an error. A line starting
// with TAB appends to the previous value, so "1", "2", "3" give "123".
const Case cases[] = {
    {"a value two objects deep",
     "a{\n| b{\n| | name:\t12\n| | }b\n| }a\n",
     {{3, "a", ""}, {3, "b", ""}, {2, "name", "12"}, {4, "b", ""}, {4, "a", ""}, {1, "", ""}},
     {}},
    {"an empty value", "name:\n", {{2, "name", ""}, {1, "", ""}}, {}},
    {"no punctuation",
     "name\nnext:\t1\n",
     {{0, "name", ""}, {2, "next", "1"}, {1, "", ""}},
     {{syntax, "incomplete line"}}},
    {"wrong punctuation", "name=3\n", {{0, "name", ""}, {1, "", ""}}, {{syntax, "missing punctuation"}}},
    {"closing the wrong object",
     "body{\n| part{\n| | }body\n",
     {{3, "body", ""}, {3, "part", ""}, {4, "body", ""}, {1, "", ""}},
     {{nest, ""}}},
    {"a close without its mark",
     "body{\n}body\nafter:\t1\n",
     {{3, "body", ""}, {4, "body", ""}, {2, "after", "1"}, {1, "", ""}},
     {{nest, ""}}},
    {"a row shorter than its names",
     "body{\n| ::\tx\ty\tz\n| p{}\t1\t2\n",
     {{3, "body", ""}, {3, "p", ""}, {2, "x", "1"}, {2, "y", "2"}, {2, "z", ""}, {4, "p", ""}, {1, "", ""}},
     {}},
    {"row suffixes",
     "b{\n| ::\tx\ty\tz\n| **\tmm\tcm\tkm\n| p{}\t1\t2\n| q{}\t3\t4\t5\t6\n",
     {{3, "b", ""},
      {3, "p", ""},
      {2, "x", "1mm"},
      {2, "y", "2cm"},
      {2, "z", "km"},
      {4, "p", ""},
      {3, "q", ""},
      {2, "x", "3mm"},
      {2, "y", "4cm"},
      {2, "z", "5km"},
      {4, "q", ""},
      {1, "", ""}},
     {}},
    {"a list row and its first suffix",
     "**\ts\nv[]\t1\t2\nw:\t3\n",
     {{5, "v", ""}, {2, "", "1s"}, {2, "", "2s"}, {6, "v", ""}, {2, "w", "3"}, {1, "", ""}},
     {}},
    {"an empty line", "a:\t1\n\nb:\t2\n", {{2, "a", "1"}, {2, "b", "2"}, {1, "", ""}}, {{syntax, "null line"}}},
    {"a line starting with TAB continues the one before",
     "a:\t1\n\t2\n\t3\nb:\t4\n",
     {{2, "a", "123"}, {2, "b", "4"}, {1, "", ""}},
     {}},
    {"a header on the second line",
     "x:\t1\n%Datmat{\n| encoding:\tUTF-8\n| }%Datmat\n",
     {{2, "x", "1"}, {0, "", ""}, {1, "", ""}},
     {{nest, ""}, {syntax, "missing punctuation"}}},
    {"a list header", "%Datmat[\nx:\t1\n", {{2, "x", "1"}, {1, "", ""}}, {{KZ::Error_UnknownTag, ""}}},
    {"a list closed as an object",
     "l[\n| }l\n",
     {{5, "l", ""}, {4, "l", ""}, {1, "", ""}},
     {{syntax, "unexpected characters"}}},
    {"a name before the bracket",
     "o{\n| x}o\n| }o\n",
     {{3, "o", ""}, {0, "x", ""}, {4, "o", ""}, {1, "", ""}},
     {{syntax, "tag in wrong location"}}},
    {"text after a close", "o{\n| }o z\n", {{3, "o", ""}, {4, "o z", ""}, {1, "", ""}}, {{nest, ""}}},
    {"characters after a value",
     "a:\t1\t2\nb:x\n",
     {{2, "a", "1"}, {2, "b", "x"}, {1, "", ""}},
     {{unexpected, ""}, {unexpected, "unexpected characters"}}},
    {"quoted names and brackets",
     "\"q\"\nf(\nf)\n",
     {{0, "q", ""}, {0, "f", ""}, {0, "f", ""}, {1, "", ""}},
     {{unexpected, "unexpected characters"},
      {syntax, "not implemented yet"},
      {syntax, "not implemented yet"},
      {syntax, "tag in wrong location"}}},
    {"a quote never opened", "q\"\n", {{0, "q", ""}, {1, "", ""}}, {{syntax, "\" missing"}}},
    {"too many marks lose the line after too",
     "| | a:\t1\n| b:\t2\nc:\t3\n",
     {{0, "", ""}, {2, "c", "3"}, {1, "", ""}},
     {{nest, ""}, {syntax, "missing punctuation"}}},
    // The dropped object is never closed (its closing line is lost to the inner
    // mismatch), so everything after it is dropped with it.
    {"too many marks on an object drop what it holds",
     "| o{\n| | in:\t1\n| }o\nafter:\t2\n",
     {{1, "", ""}},
     {{nest, ""}, {nest, ""}, {syntax, "missing punctuation"}, {nest, ""}}},
};

// Each case gets a fresh stream and reader, so errors and depth never carry over between cases.
TEST(DatmatReader, Cases) {
    for (const Case& c : cases) {
        std::istringstream input(c.input);
        KZ::deserializer_Datmat reader(&input);
        EXPECT_EQ(readAll(reader), c.tokens) << c.what;
        EXPECT_EQ(errorsOf(reader), c.errors) << c.what;
    }
}

TEST(DatmatReader, ErrorsCarryTheirLineAndName) {
    std::istringstream input("a:\t1\nb=2\n");
    KZ::deserializer_Datmat reader(&input);
    readAll(reader);
    ASSERT_EQ(reader.error_count(), 1);
    EXPECT_EQ(reader.error_line(0), 2);
    EXPECT_EQ(deserializer::error_name(reader.error_code(0)), "Error_BadSyntax");
}

TEST(DatmatReader, NoStreamIsAReadError) {
    // With a null stream, the first call already returns the end token and logs exactly one
    // FileReadError.
    KZ::deserializer_Datmat reader(nullptr);
    KZ::string8 name, value;
    EXPECT_EQ(reader.next_token(name, value), KZ::token_end);
    ASSERT_EQ(reader.error_count(), 1);
    EXPECT_EQ(reader.error_code(0), KZ::Error_FileReadError);
}

TEST(DatmatReader, AReadErrorEndsTheTokensAndIsLogged) {
    // The buffer throws on the read after "port:", in the middle of a value inside an open object.
    // The throw must not escape next_token: the tokens still end with the end token, and the read
    // error is the last one logged.
    quarn::test::FailingStream input("body{\n| name:\tProbe\n| port:");
    KZ::deserializer_Datmat reader(&input.stream);
    EXPECT_EQ(readAll(reader).back().kind, KZ::token_end);
    ASSERT_GE(reader.error_count(), 1);
    EXPECT_EQ(reader.error_code(reader.error_count() - 1), KZ::Error_FileReadError);
}

class DatmatFile : public quarn::test::IsolatedTest {};

TEST_F(DatmatFile, AFolderInPlaceOfTheFileIsAReadError) {
    // A folder opened as the file gives only the end token, and the first error logged is the read
    // error.
    const std::filesystem::path folder = scratch() / "body.dat";
    std::filesystem::create_directories(folder);
    KZ::ifstream8 file(folder.string());
    KZ::deserializer_Datmat reader(&file);
    EXPECT_EQ(readAll(reader).size(), 1u);
    ASSERT_GE(reader.error_count(), 1);
    EXPECT_EQ(reader.error_code(0), KZ::Error_FileReadError);
}

TEST(DatmatReader, EndsOnDeeplyNestedGarbage) {
    std::string text;
    // Builds 2000 lines, each opening an object behind 2 to 8 marks (i % 7 + 2), so no depth ever
    // matches. The 100000 bound only stops a runaway loop; the check is that the reader ends well
    // before it.
    for (int i = 0; i < 2000; ++i) text += std::string(static_cast<std::size_t>(i % 7 + 2), '|') + "o{\n";
    std::istringstream input(text);
    KZ::deserializer_Datmat reader(&input);
    KZ::string8 name, value;
    int tokens = 0;
    while (reader.next_token(name, value) != KZ::token_end && tokens < 100000) ++tokens;
    EXPECT_LT(tokens, 100000);
    EXPECT_GT(reader.error_count(), 0);
}

}  // namespace
