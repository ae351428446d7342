/*
 * Escapes a plain note into HTML one character at a time, writing each special character as an
 * entity or tag and copying every other character unchanged.
 */
#include "core/records/html_text.h"

namespace quarn {

QString textToHtml(const QString& text) {
    QString html;
    // Reserves a quarter beyond the text's length, since every replacement is longer than the
    // character it stands for.
    html.reserve(text.size() + text.size() / 4);
    for (const QChar c : text) {
        switch (c.unicode()) {
            case '&':
                html += QLatin1String("&amp;");
                break;
            case '<':
                html += QLatin1String("&lt;");
                break;
            case '>':
                html += QLatin1String("&gt;");
                break;
            case '"':
                html += QLatin1String("&quot;");
                break;
            case '\t':
                html += QLatin1String("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
                break;
            // For example "a-b\n" becomes "a<nobr>-</nobr>b<br>".
            case '-':
                html += QLatin1String("<nobr>-</nobr>");
                break;
            case '\n':
                html += QLatin1String("<br>");
                break;
            default:
                html += c;
        }
    }
    return html;
}

}  // namespace quarn
