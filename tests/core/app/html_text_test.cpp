/*
 * Tests textToHtml. It escapes markup characters, turns a tab into five non-breaking spaces and a
 * newline into <br>, and wraps each hyphen in <nobr>. Anything already looking like HTML is
 * escaped rather than kept, and non-ASCII text passes through unchanged.
 */
#include "core/records/html_text.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlTextTest, KeepsLayoutAndEscapesMarkup) {
    const struct {
        const char* text;
        const char* html;
    } cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"a\tb", "a&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;b"},
        {"Saddle-height", "Saddle<nobr>-</nobr>height"},
        {"one\ntwo\n", "one<br>two<br>"},
        {"<b>\"R&D\"</b>", "&lt;b&gt;&quot;R&amp;D&quot;&lt;/b&gt;"},
        // Text put in by the conversion is not converted again.
        {"&nbsp;<br>", "&amp;nbsp;&lt;br&gt;"},
        {"a -\t<", "a <nobr>-</nobr>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&lt;"},
    };
    for (const auto& c : cases) EXPECT_EQ(quarn::textToHtml(QString::fromUtf8(c.text)), QString(c.html)) << c.text;
}

TEST(HtmlTextTest, KeepsNonAsciiText) {
    EXPECT_EQ(quarn::textToHtml(QString::fromUtf8("Knie – gut ✓")), QString::fromUtf8("Knie – gut ✓"));
}

}  // namespace
