/*
 * Tests serializer_XML, which writes XML to a stream one call at a time and tracks a stack of open
 * levels. Writer pairs an ostringstream with a writer on it, so each test can read back exactly
 * what was written. The tests show that values go one per line, indented by a tab per open level,
 * with special characters escaped. Numbers are written the same way whatever the locale, and
 * multi-line text is split into segment elements. Other tests cover when a prolog may still be
 * written, attribute mode, the three list-numbering modes, and the failure status a bad or missing
 * stream gives.
 */
#include "foundation/serializer_xml.h"

#include "tests/foundation/sample_record.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <sstream>

namespace {

using KZ::serializer_XML;
using KZ::string8;

struct Writer {
    std::ostringstream out;
    // out is declared first, so it is constructed before xml takes its address.
    serializer_XML xml{&out};
};

TEST(XmlWriter, WorkedExample) {
    quarn::test::SampleRecord record;
    record.name = "A & B";
    record.count = 3;
    record.x = "1.5";
    record.notes = "first line\nsecond line";
    Writer w;
    EXPECT_EQ(w.xml.object("record", record), KZ::status_okay);
    // This is the same text the reader test reads as its worked example.
    EXPECT_EQ(w.out.str(),
              "<record>\n"
              "\t<name>A &amp; B</name>\n"
              "\t<count>3</count>\n"
              "\t<child>\n"
              "\t\t<x>1.5</x>\n"
              "\t</child>\n"
              "\t<notes>\n"
              "\t\t<segment>first line</segment>\n"
              "\t\t<segment>second line</segment>\n"
              "\t</notes>\n"
              "</record>\n");
    EXPECT_EQ(w.xml.depth(), 0);
}

TEST(XmlWriter, ValueLines) {
    const struct {
        const char* name;
        string8 value;
        const char* line;
    } cases[] = {
        {"v", "&<>'\"", "<v>&amp;&lt;&gt;&apos;&quot;</v>\n"},
        {"v", "&lt;", "<v>&amp;lt;</v>\n"},  // an entity is escaped again
        {"v", "", "<v></v>\n"},
        {"", "value", "<_>value</_>\n"},
        {"v", "\xC3\xA9\tx\r\ny", "<v>\xC3\xA9\tx\r\ny</v>\n"},  // raw, may span lines
        {"v", string8("a\0b", 3), "<v>ab</v>\n"},                // NUL dropped
    };
    for (const auto& c : cases) {
        Writer w;
        EXPECT_EQ(w.xml.value_string(c.name, c.value), KZ::status_okay);
        EXPECT_EQ(w.out.str(), c.line);
    }
}

TEST(XmlWriter, Numbers) {
    Writer w;
    w.xml.value_int("n", -7);
    w.xml.value_int("max", 2147483647);
    // Fixed notation with precision 2 writes 0.125 as "0.12". With no flags, precision 3 turns
    // 1234567 into "1.23e+06".
    w.xml.value_real("f", 0.125, std::ios::fixed, 2);
    w.xml.value_real("g", 1234567.0, std::ios::fmtflags(), 3);
    w.xml.value_formatted("p", 2.5, "%.3f");
    EXPECT_EQ(w.out.str(), "<n>-7</n>\n<max>2147483647</max>\n<f>0.12</f>\n<g>1.23e+06</g>\n<p>2.500</p>\n");
}

// Numbers in files never follow the user's locale.
TEST(XmlWriter, NumbersIgnoreADecimalCommaLocale) {
    // The C-level locale name is saved so it can be restored. If the locale cannot be set, nothing
    // has changed and the test is skipped.
    const std::string c_locale = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const std::locale previous = std::locale::global(std::locale("de_DE.UTF-8"));
    Writer w;
    w.xml.value_real("f", 1234.5, std::ios::fixed, 1);
    w.xml.value_formatted("p", 2.5, "%.1f");
    w.xml.value_int("n", 1234567);
    // Both locales are restored before the check, so a failing expectation cannot leave the German
    // locale in force for later tests.
    std::locale::global(previous);
    std::setlocale(LC_ALL, c_locale.c_str());
    // No decimal comma and no digit grouping appear, whichever locale is in force.
    EXPECT_EQ(w.out.str(), "<f>1234.5</f>\n<p>2.5</p>\n<n>1234567</n>\n");
}

TEST(XmlWriter, TextKeepsEmptyParts) {
    const struct {
        string8 text;
        const char* segments;
    } cases[] = {
        {"", "\t<segment></segment>\n"},
        {"a\n\nb", "\t<segment>a</segment>\n\t<segment></segment>\n\t<segment>b</segment>\n"},
        {"a\n", "\t<segment>a</segment>\n\t<segment></segment>\n"},
        {"a\r\nb", "\t<segment>a\r</segment>\n\t<segment>b</segment>\n"},
        {"\xC3(", "\t<segment>\xEF\xBF\xBD</segment>\n"},  // invalid UTF-8 becomes U+FFFD
    };
    for (const auto& c : cases) {
        Writer w;
        EXPECT_EQ(w.xml.text("t", c.text), KZ::status_okay);
        EXPECT_EQ(w.out.str(), std::string("<t>\n") + c.segments + "</t>\n");
    }
}

TEST(XmlWriter, PrologOnlyBeforeOutput) {
    Writer w;
    EXPECT_EQ(w.xml.prolog("c", "v", "d"), KZ::status_okay);
    // A second prolog before any other output succeeds but writes nothing more, and its arguments
    // never appear in the output.
    EXPECT_EQ(w.xml.prolog("c", "v", "d"), KZ::status_okay);
    EXPECT_EQ(w.out.str(), "<?xml version=\"1.0\" ?>\n");

    Writer late;
    late.xml.value_string("a", "1");
    EXPECT_EQ(late.xml.prolog("c", "v", "d"), 0x4001);
    Writer after_object;
    after_object.xml.begin_object("a");
    after_object.xml.end_object();
    // Any earlier output rules the prolog out, even an object that has already been closed, and
    // the refused prolog adds nothing to the stream.
    EXPECT_EQ(after_object.xml.prolog("c", "v", "d"), 0x4001);
    EXPECT_EQ(after_object.out.str(), "<a>\n</a>\n");
}

TEST(XmlWriter, LevelsAndClosingAtTheRoot) {
    Writer w;
    quarn::test::SampleRecord owner;
    // The list's owner is passed down to the object opened inside it, while level 0 has none.
    w.xml.begin_list("pts", &owner);
    w.xml.begin_object("p");
    EXPECT_EQ(w.xml.depth(), 2);
    EXPECT_EQ(w.xml.depth(-2), 1);
    EXPECT_EQ(w.xml.depth(99), 2);
    EXPECT_EQ(w.xml.owner(), &owner);  // inherited from the list
    EXPECT_EQ(w.xml.owner(0), nullptr);
    w.xml.value_string("x", "1");
    EXPECT_EQ(w.xml.item_count(), 1);
    w.xml.end_object();
    w.xml.end_list();
    // A closing call at the root still reports status_okay and writes "</>", and depth stays 0.
    EXPECT_EQ(w.xml.end_object(), KZ::status_okay);
    EXPECT_EQ(w.xml.depth(), 0);
    EXPECT_EQ(w.out.str(), "<pts>\n\t<p>\n\t\t<x>1</x>\n\t</p>\n</pts>\n</>\n");
}

TEST(XmlWriter, AFailedStreamFailsEveryOperation) {
    Writer w;
    w.out.setstate(std::ios::badbit);
    EXPECT_EQ(w.xml.value_string("a", "1"), KZ::status_failure);
    EXPECT_EQ(w.xml.begin_object("o"), KZ::status_failure);
    // The start tag could not be written, so no level is pushed.
    EXPECT_EQ(w.xml.depth(), 0);  // a failed start tag opens nothing
    EXPECT_EQ(w.xml.text("t", "x"), KZ::status_failure);
    serializer_XML unattached(nullptr);
    // A writer with no stream fails every call, the prolog included.
    EXPECT_EQ(unattached.value_int("a", 1), KZ::status_failure);
    EXPECT_EQ(unattached.prolog("c", "v", "d"), KZ::status_failure);
}

TEST(XmlWriter, StatusTexts) {
    EXPECT_EQ(serializer_XML::status_text(1), "prolog could not be written");
    EXPECT_EQ(serializer_XML::status_text(5), "the prolog cannot be output");
    // Codes outside the known range give an empty text.
    EXPECT_EQ(serializer_XML::status_text(6), "");
    EXPECT_EQ(serializer_XML::status_text(-1), "");
}

TEST(XmlWriter, StringTablesAndComments) {
    Writer w;
    const char* const names[] = {"a", "b", nullptr};
    const char* const values[] = {"1", "2", "3", nullptr};
    w.xml.set_item_names(names);
    // The object stops after the two item names, so the third value is left out. The list writes
    // all three values under "_".
    EXPECT_EQ(w.xml.strings_as_object("o", values), KZ::status_okay);
    EXPECT_EQ(w.xml.strings_as_list("l", values), KZ::status_okay);
    EXPECT_EQ(w.xml.comment("a<b"), KZ::status_okay);
    EXPECT_EQ(w.out.str(),
              "<o>\n\t<a>1</a>\n\t<b>2</b>\n</o>\n"
              "<l>\n\t<_>1</_>\n\t<_>2</_>\n\t<_>3</_>\n</l>\n"
              "<!-- a&lt;b -->\n");
}

TEST(XmlWriter, AttributeModeAndListNumbering) {
    Writer attributes;
    // In mode 1, values become attributes of the open tag, each on its own line, and the tag is
    // closed with ">" before any nested element.
    attributes.xml.set_attribute_mode(1);
    attributes.xml.begin_object("o");
    attributes.xml.value_string("a", "x\"y");
    attributes.xml.begin_object("c");
    attributes.xml.end_object();
    attributes.xml.end_object();
    EXPECT_EQ(attributes.out.str(), "<o\n\ta=\"x&quot;y\"\n\t>\n\t<c\n\t\t>\n\t</c>\n</o>\n");

    const struct {
        int mode;
        const char* written;
    } numbering[] = {
        {1, "<l>\n\t<!-- 0 -->\n\t<v>a</v>\n\t<!-- 1 -->\n\t<v>b</v>\n</l>\n"},
        {2, "<l>\n\t<_0>a</_0>\n\t<_1>b</_1>\n</l>\n"},
        {3, "<l>\n\t<v index=\"0\" >a</v>\n\t<v index=\"1\" >b</v>\n</l>\n"},
    };
    for (const auto& c : numbering) {
        Writer w;
        w.xml.set_list_numbering(c.mode);
        w.xml.begin_list("l");
        w.xml.value_string("v", "a");
        w.xml.value_string("v", "b");
        w.xml.end_list();
        EXPECT_EQ(w.out.str(), c.written) << c.mode;
    }
}

}  // namespace
