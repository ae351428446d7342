/*
 * Tests deserializer_XML, which pulls one token at a time from a stream through next_token, giving
 * a kind number, a name and a value. The helpers turn the tokens into strings of the form "kind
 * name value", so each test compares a whole sequence. From the expected lists, kind 3 opens an
 * element, 2 carries a name with its value, 4 closes, 8 is a comment and 1 ends the input. The
 * reader keeps a stack of levels with depth, name, item count and list flag, a log of errors it
 * records while reading on, and a damage text for input that is cut off or nested too deep.
 */
#include "foundation/deserializer_xml.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

using KZ::deserializer_XML;
using KZ::string8;
using Tokens = std::vector<std::string>;
using namespace std::string_literals;

// Every token up to the end of input as "kind name value".
Tokens tokens_of(deserializer_XML& reader) {
    Tokens tokens;
    string8 name, value;
    // The cap of 1000 makes a reader that never reaches token_end fail the comparison instead of
    // hanging the test.
    for (int guard = 0; guard < 1000; ++guard) {
        const int kind = reader.next_token(name, value);
        // The value is added only when it is not empty. The end token therefore reads "1 ", since
        // its name is empty as well.
        tokens.push_back(std::to_string(kind) + " " + name + (value.empty() ? "" : " " + value));
        if (kind == KZ::token_end) break;
    }
    return tokens;
}

Tokens tokens_of(const std::string& text) {
    std::istringstream in(text);
    deserializer_XML reader(&in);
    return tokens_of(reader);
}

std::string with_line_ends(const std::string& text, const std::string& line_end) {
    std::string out;
    // Turns every '\n' into the chosen line end, so one text can be tried with CR LF, a lone CR,
    // or LF CR.
    for (char c : text) out += c == '\n' ? line_end : std::string(1, c);
    return out;
}

const char* const worked_example =
    "<record>\n\t<name>A &amp; B</name>\n\t<count>3</count>\n\t<child>\n\t\t<x>1.5</x>\n\t</child>\n"
    "\t<notes>\n\t\t<segment>first line</segment>\n\t\t<segment>second line</segment>\n\t</notes>\n"
    "</record>\n";

TEST(XmlReader, WorkedExampleInEveryLineEndStyle) {
    const Tokens expected = {"3 record",
                             "2 name A & B",
                             "2 count 3",
                             "3 child",
                             "2 x 1.5",
                             "4 child",
                             "3 notes",
                             "2 segment first line",
                             "2 segment second line",
                             "4 notes",
                             "4 record",
                             "1 "};
    for (const char* line_end : {"\n", "\r\n", "\r", "\n\r"}) {
        const std::string text = with_line_ends(worked_example, line_end);
        EXPECT_EQ(tokens_of(text), expected) << testing::PrintToString(line_end);
        // Without the last line end as well.
        EXPECT_EQ(tokens_of(text.substr(0, text.size() - std::strlen(line_end))), expected);
    }
}

TEST(XmlReader, ByteOrderMarkAndDeclarationYieldNoToken) {
    const Tokens expected = {"3 r", "2 a 1", "4 r", "1 "};
    // The byte-order mark, the declaration and a processing instruction are all consumed silently.
    EXPECT_EQ(tokens_of("\xEF\xBB\xBF<r>\n<a>1</a>\n</r>\n"), expected);
    EXPECT_EQ(tokens_of("<?xml version=\"1.0\" ?>\r\n<r>\r\n<a>1</a>\r\n</r>\r\n"), expected);
    EXPECT_EQ(tokens_of("<?xml version=\"1.0\"?><?pi x?>\n<r>\n<a>1</a>\n</r>"), expected);
}

TEST(XmlReader, TokenEdgeCases) {
    const struct {
        std::string input;
        Tokens tokens;
    } cases[] = {
        {"<a/>", {"2 a", "1 "}},
        {"<a x=\"1\"/>", {"3 a", "2 x 1", "4 a", "1 "}},
        {"<a x='1' flag>t</a>", {"3 a", "2 x 1", "2 flag", "2 a t", "4 a", "1 "}},
        {"<a>one\ntwo</a>", {"3 a", "2 a one\ntwo", "4 a", "1 "}},
        {"<a>1 &lt; 2</a>", {"2 a 1 < 2", "1 "}},
        {"<pts>\n<_0>1</_0>\n</pts>", {"3 pts", "2 _0 1", "6 pts", "1 "}},
        {"free text<a>1</a>", {"2 /data/ free text", "2 a 1", "1 "}},
        {"<!-- hi -->", {"8  hi ", "1 "}},
        {"", {"1 "}},
        {"<a>\xC3\xA9</a>", {"2 a \xC3\xA9", "1 "}},
        {"<a>x\0y</a>"s, {"2 a xy", "1 "}},  // a NUL is skipped, not the end of input
        {"<a>1</a><b>2</b>", {"2 a 1", "2 b 2", "1 "}},
        {"<a>1</a  \n >", {"2 a 1", "1 "}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tokens_of(c.input), c.tokens) << testing::PrintToString(c.input);
    }
}

// Every token with the levels it leaves, then every error logged.
Tokens tokens_levels_and_errors(const std::string& text) {
    std::istringstream in(text);
    deserializer_XML reader(&in);
    Tokens read;
    string8 name, value;
    // Starting from token_error lets the loop run at least once. After each token it records the
    // depth, item count and list flag, then appends every logged error with its code, text and
    // line:column.
    for (int kind = KZ::token_error; kind != KZ::token_end;) {
        kind = reader.next_token(name, value);
        read.push_back(std::to_string(kind) + " " + name + " " + value + " depth " + std::to_string(reader.depth()) +
                       " items " + std::to_string(reader.item_count()) + (reader.is_list() ? " list" : ""));
    }
    for (int n = 0; n < reader.error_count(); ++n)
        read.push_back("error " + std::to_string(reader.error_code(n)) + " " + reader.error_text(n) + " at " +
                       std::to_string(reader.error_line(n)) + ":" + std::to_string(reader.error_column(n)));
    return read;
}

TEST(XmlReader, LinesReadInPlaceGiveWhatTheGeneralReadingGives) {
    // A byte-order mark is dropped wherever it stands, and it sends its line through
    // the general, byte-wise reading: each text must read alike with one before
    // every line and without.
    const std::string lines[] = {
        "<record>",
        "\t<name>plain value</name>",
        "\t<empty></empty>",
        "  \t<x>-990.000 0.033 a long value past sixteen bytes</x>",
        "\t<_0>in a list</_0>",
        "\t<child>",
        "\t\t<!-- 0 -->",
        "\t\t<!---->",
        "\t\t<!-- a -- b -->",
        "\t\t<!-- not alone --> <y>2</y>",
        "\t\t<y>1</y>",
        "\t</child>",
        "\t<tab>a\tb</tab>",
        "\t<amp>A &amp; B</amp>",
        "\t<two>1</two><three>3</three>",
        "\t<trailing>1</trailing>  ",
        "\t<open>text after the tag",
        "\t</open>",
        "\t<mismatch>x</other>",
        "\t<inner>",
        "\t</wrong>",
        "\t<utf>\xC3\xA9</utf>",
        "</record>",
    };
    // The same text is read with three line-end styles. Each plain reading must equal the reading
    // with a mark before every line, errors and positions included.
    for (const char* line_end : {"\n", "\r\n", "\r"}) {
        std::string plain, marked;
        for (const std::string& line : lines) {
            plain += line + line_end;
            marked += "\xEF\xBB\xBF" + line + line_end;
        }
        const Tokens read = tokens_levels_and_errors(plain);
        EXPECT_EQ(read, tokens_levels_and_errors(marked)) << testing::PrintToString(line_end);
        // Depth 1 because the value sits directly in "record". Items 3 because "name", "empty" and
        // "x" are that level's first three items.
        EXPECT_NE(std::find(read.begin(), read.end(), "2 x -990.000 0.033 a long value past sixteen bytes depth 1 items 3"),
                  read.end());
        // A comment is read at depth 2 inside "child" and does not count as an item.
        EXPECT_NE(std::find(read.begin(), read.end(), "8  0  depth 2 items 0"), read.end());
    }
}

TEST(XmlReader, ALineCutByTheEndOfAnInputBlockReadsWhole) {
    // The reader takes its input 65,536 bytes at a time: the end of that block
    // falls at every byte of the lines below in turn.
    constexpr std::size_t block = 65536;
    const std::string head = "<r>\n<f>";
    const std::string lines = "</f>\n\t<value>12345</value>\n\t<!-- 7 -->\n\t<o>\n\t</o>\n</r>\n";
    for (std::size_t cut = 1; cut <= lines.size(); ++cut) {
        // head plus filler is 65536 - cut bytes long, so the block ends cut bytes into lines. With
        // cut 1, the first block ends just after the '<' of "</f>". The filler becomes the value
        // of <f>.
        const std::string filler(block - head.size() - cut, 'x');
        EXPECT_EQ(tokens_of(head + filler + lines),
                  (Tokens{"3 r", "2 f " + filler, "2 value 12345", "8  7 ", "3 o", "4 o", "4 r", "1 "}))
            << cut;
    }
}

TEST(XmlReader, StrayNulIsLoggedAndSkipped) {
    std::istringstream in("<r>\n<a>1</a>\0\n<b>2</b>\n</r>\n"s);
    deserializer_XML reader(&in);
    EXPECT_EQ(tokens_of(reader), (Tokens{"3 r", "2 a 1", "2 b 2", "4 r", "1 "}));
    ASSERT_EQ(reader.error_count(), 1);
    EXPECT_EQ(reader.error_code(0), KZ::Error_UnexpectedCharacter);
    EXPECT_EQ(reader.error_line(0), 2);
}

// Overlong forms decode to U+FFFD, so bytes can never become "/" or "." in a value.
TEST(XmlReader, OverlongFormsNeverBecomeAscii) {
    // The overlong sequences are two and three bytes long, and each becomes one replacement
    // character; the value keeps only its two real dots.
    EXPECT_EQ(tokens_of("<t>..\xC0\xAF\xE0\x80\xAE</t>"), (Tokens{"2 t ..\xEF\xBF\xBD\xEF\xBF\xBD", "1 "}));
}

TEST(XmlReader, ErrorsAreLoggedAndReadingGoesOn) {
    const struct {
        const char* input;
        Tokens tokens;
        int code;
        const char* text;
        int line;
    } cases[] = {
        {"<a>AT&T</a>", {"2 a AT?T", "1 "}, KZ::Error_BadValue, "", 1},
        {"<r>\n<a>x</b>\n</r>", {"3 r", "3 a", "2 a x", "4 b", "4 r", "1 "}, KZ::Error_NestMismatch, "a", 2},
        {"<r>\n</>", {"3 r", "4 ", "1 "}, KZ::Error_BadName, "</...>", 2},
        {"<a>x</a>>", {"2 a x", "1 "}, KZ::Error_UnexpectedCharacter, ">", 1},
        {"<a <b>", {"3 a", "2 b", "1 "}, KZ::Error_UnexpectedCharacter, "<", 1},
        {"<a x=\"1<\"/>", {"3 a", "2 x 1", "4 a", "1 "}, KZ::Error_BadValue, "", 1},
        {"<r>\n<a>1</a>\n\"q\"</r>", {"3 r", "2 a 1", "2 r \"q\"", "4 r", "1 "}, -1, "", 0},
        {"< >", {"3 ", "1 "}, KZ::Error_BadName, "", 1},
        {"<a>1</ab>", {"2 a 1", "1 "}, KZ::Error_BadName, "a", 1},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.input);
        deserializer_XML reader(&in);
        EXPECT_EQ(tokens_of(reader), c.tokens) << c.input;
        // A negative code marks a row that must read without any logged error.
        if (c.code < 0) {
            EXPECT_EQ(reader.error_count(), 0) << c.input;
            continue;
        }
        ASSERT_GE(reader.error_count(), 1) << c.input;
        EXPECT_EQ(reader.error_code(0), c.code) << c.input;
        EXPECT_EQ(reader.error_text(0), c.text) << c.input;
        EXPECT_EQ(reader.error_line(0), c.line) << c.input;
    }
}

TEST(XmlReader, WithoutInputItLogsAReadErrorAndEnds) {
    // With no stream at all, the first call logs one Error_FileReadError and returns token_end.
    deserializer_XML reader;
    string8 name, value;
    EXPECT_EQ(reader.next_token(name, value), KZ::token_end);
    EXPECT_EQ(reader.error_code(0), KZ::Error_FileReadError);
    EXPECT_EQ(reader.error_count(), 1);

    std::istringstream failed("<a>1</a>");
    // A stream already in a failed state counts as no input, even though it holds text.
    failed.setstate(std::ios::failbit);
    deserializer_XML on_failed(&failed);
    EXPECT_EQ(on_failed.next_token(name, value), KZ::token_end);
    EXPECT_EQ(on_failed.error_code(0), KZ::Error_FileReadError);
    EXPECT_EQ(on_failed.error_count(), 1);
}

TEST(XmlReader, EmptyInputEndsAgainAndAgainWithoutErrors) {
    std::istringstream in("");
    deserializer_XML reader(&in);
    string8 name, value;
    // Reaching the end of empty input is not an error, and every further call keeps returning
    // token_end.
    EXPECT_EQ(reader.next_token(name, value), KZ::token_end);
    EXPECT_EQ(reader.next_token(name, value), KZ::token_end);
    EXPECT_EQ(reader.error_count(), 0);
}

// Reads every token and gives the damage the reader found, "" for none.
std::string damage_of(const std::string& text) {
    // Reading every token first makes the reader reach the end of input, where cut-off elements or
    // values are found.
    std::istringstream in(text);
    deserializer_XML reader(&in);
    tokens_of(reader);
    return reader.damage();
}

TEST(XmlReader, InputThatEndsInsideAnElementOrAValueIsDamage) {
    const struct {
        std::string input;
        std::string damage;
    } cases[] = {
        {"<a>\n\t<b>1</b>\n</a>\n", ""},
        {"<a>\n\t<b>1</b>\n</a>", ""},  // no line end after the last tag
        {"<a/>", ""},
        {"<a>\n\t<b>1</b>\n", "input ends inside \"a\" at line 2"},
        {"<a>\r\n\t<b>12", "input ends inside \"b\" at line 2"},
        {"<a>\n\t<b>1</b", "input ends inside \"a\" at line 2"},
        {"<a>\n\t<b>1</b>\n</a", "input ends inside \"a\" at line 3"},
        {"<a>\n\t<b>1</b>\n<", "input ends inside \"a\" at line 3"},
        {"<a x=\"1", "input ends inside \"a\" at line 1"},
        {"<a x=\"1\"", "input ends inside \"a\" at line 1"},
        {"<a>\n\t<b>one\ntwo", "input ends inside \"b\" at line 3"},
        {"<a>\n<!-- a note", "input ends inside \"a\" at line 2"},
        {"<!-- a note", "input ends inside markup at line 1"},
        {"<?xml version=\"1.0\"", "input ends inside markup at line 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(damage_of(c.input), c.damage) << testing::PrintToString(c.input);
}

TEST(XmlReader, NestingPastTheLimitEndsTheInputAsDamage) {
    const int limit = KZ::deserializer::max_nesting;
    for (const int depth : {limit, limit + 1, 60000}) {
        std::string text;
        // One <e> per line makes the line number equal the nesting depth, so the first element
        // past the limit opens on line limit + 1.
        for (int i = 0; i < depth; ++i) text += "<e>\n";
        text += "<v>1</v>\n";
        for (int i = 0; i < depth; ++i) text += "</e>\n";
        std::istringstream in(text);
        deserializer_XML reader(&in);
        string8 name, value;
        int tokens = 0;
        while (reader.next_token(name, value) != KZ::token_end) ++tokens;
        if (depth <= limit) {
            EXPECT_EQ(reader.damage(), "");
            // depth opens, one value and depth closes: 2 * depth + 1 tokens before the end.
            EXPECT_EQ(tokens, 2 * depth + 1);
        } else {
            EXPECT_EQ(reader.damage(), "elements nest deeper than " + std::to_string(limit) + " levels at line " +
                                           std::to_string(limit + 1));
            // Nothing is read past the element that went too deep, and the end stays the end.
            EXPECT_EQ(tokens, limit + 1);
            EXPECT_EQ(reader.next_token(name, value), KZ::token_end);
        }
    }
}

TEST(XmlReader, LevelsAndErrorLog) {
    // The input stops with "o" still open, so the levels can be inspected mid-read.
    std::istringstream in("<r>\n<l>\n<_1>x</_1>\n<o>\n");
    deserializer_XML reader(&in);
    EXPECT_EQ(reader.depth(), 0);
    EXPECT_EQ(reader.level_name(0), "/data/");
    string8 name, value;
    reader.next_token(name, value);
    // A negative argument counts back from the innermost level, and -1 is the innermost one
    // itself.
    EXPECT_EQ(reader.depth(-1), 1);
    reader.next_token(name, value);
    reader.next_token(name, value);
    reader.next_token(name, value);
    EXPECT_EQ(reader.depth(), 3);
    EXPECT_EQ(reader.depth(-9), 3);
    EXPECT_EQ(reader.depth(7), 7);
    // At depth 3 the levels are r, l, o, so -2 is "l". Its items are "_1" and "o", and "_1" makes
    // it a list.
    EXPECT_EQ(reader.level_name(-2), "l");
    EXPECT_TRUE(reader.is_list(-2));
    EXPECT_EQ(reader.item_count(-2), 2);
    EXPECT_EQ(reader.level_name(9), "");
    const char* const context[] = {"r", "l", "o", nullptr};
    EXPECT_TRUE(reader.in_context(context));
    EXPECT_FALSE(reader.in_context(context, 2));

    // With nothing logged yet, error_code(0) gives Error_Internal.
    EXPECT_EQ(reader.error_code(0), KZ::Error_Internal);
    EXPECT_EQ(KZ::deserializer::error_name(7), "Error_UnknownTag");
    EXPECT_EQ(KZ::deserializer::error_name(11), "");
    // log_error returns the new count, so the entry it logs is number 0.
    EXPECT_EQ(reader.log_error(KZ::Error_BadSyntax, "t"), 1);
    EXPECT_EQ(reader.error_text(0), "t");
    reader.clear_errors();
    EXPECT_EQ(reader.error_count(), 0);
    // Three levels are open, so three pops succeed and the fourth reaches the root and reports
    // status_ended.
    EXPECT_EQ(reader.pop_level(), KZ::status_okay);
    reader.pop_level();
    reader.pop_level();
    EXPECT_EQ(reader.pop_level(), KZ::status_ended);
}

TEST(XmlReader, SkippingAndNamedValues) {
    std::istringstream in(
        "<r>\n<skip>\n<a>1</a>\n</skip>\n<v>\n<x>7</x>\n<o>\n<y>8</y>\n</o>\n<z>9</z>\n</v>\n<after>1</after>\n</r>");
    deserializer_XML reader(&in);
    EXPECT_TRUE(reader.skip_to_name("skip"));
    EXPECT_TRUE(reader.skip_to_depth(2));
    EXPECT_EQ(reader.level_name(), "r");
    EXPECT_TRUE(reader.skip_to_name("v"));
    KZ::string_list wanted;
    wanted.push_back("x");
    wanted.push_back("z");
    // read_named_values replaces each wanted name with its value, skips the nested "o" with its
    // "y", and returns how many it found. It reads through "</v>", so the next token is "after".
    EXPECT_EQ(reader.read_named_values(wanted), 2);
    EXPECT_EQ(wanted[0], "7");
    EXPECT_EQ(wanted[1], "9");
    string8 name, value;
    reader.next_token(name, value);
    EXPECT_EQ(name, "after");
    EXPECT_FALSE(reader.skip_to_name("nothing"));
}

// The error names can be renamed from a file, and renamed back.
TEST(XmlReader, ErrorNamesCanBeLoaded) {
    // The opening token is read first so load_error_names starts inside "names".
    const auto load = [](const char* text) {
        std::istringstream in(text);
        deserializer_XML reader(&in);
        string8 name, value;
        reader.next_token(name, value);
        return reader.load_error_names();
    };
    EXPECT_EQ(load("<names>\n<Error_BadName>Falscher_Name</Error_BadName>\n<nested>\n<x>1</x>\n</nested>\n</names>"),
              1);
    EXPECT_EQ(KZ::deserializer::error_name(KZ::Error_BadName), "Falscher_Name");
    // Names are looked up under their current spelling, so this renames the error back. The
    // unknown tag makes the result -1, yet the rename still takes effect, which also restores the
    // name for later tests.
    EXPECT_EQ(load("<names>\n<Falscher_Name>Error_BadName</Falscher_Name>\n<unknown>y</unknown>\n</names>"), -1);
    EXPECT_EQ(KZ::deserializer::error_name(KZ::Error_BadName), "Error_BadName");
}

}  // namespace
