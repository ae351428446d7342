/*
 * Converts a page's values to and from its element in the assessment file and turns them into
 * report and help texts. writePageElement and readPageElement both walk the description's values
 * by index, so the QStringList on one side and the apply callback on the other use the same
 * positions. pageCodeText looks codes up in the description's codes. pictureToolTip and helpHtml
 * build display text from its pictures and help sections.
 */
#include "assessment/page_element.h"

#include "foundation/deserializer.h"
#include "foundation/serializer.h"

#include <QCoreApplication>

namespace quarn {

namespace {

constexpr std::uint16_t kReadError = KZ::status_failure | 7;
constexpr std::uint16_t kClosedTooMuch = KZ::status_failure | 6;
// The input ended inside the element: the file was cut short.
constexpr std::uint16_t kInputCut = KZ::status_failure | KZ::Error_UnexpectedEOF;

KZ::string8 utf8(const QString& text) { return KZ::string8(text.toUtf8().toStdString()); }

}  // namespace

KZ::status writePageElement(KZ::serializer& out, const PageDescription& page, const QStringList& values) {
    const KZ::status opened = out.begin_object(utf8(page.key));
    if (!opened.is_okay()) return opened;
    for (std::size_t i = 0; i < page.values.size(); ++i) {
        // QStringList::value gives an empty string past the list's end, so a list shorter than the
        // values writes empty text fields and leaves out the remaining choices.
        const QString text = values.value(static_cast<int>(i));
        if (page.values[i].kind == PageValue::Kind::Choice && text.isEmpty()) continue;  // nothing chosen
        out.value_string(utf8(page.values[i].key), utf8(text));
    }
    out.end_object();
    return opened;
}

KZ::status readPageElement(KZ::deserializer& in, const PageDescription& page,
                           const std::function<void(int value, const QString& text)>& apply) {
    // The depth is taken just after the page's begin, so the page's own end brings it to ownDepth
    // - 1. An end that leaves a greater depth closes a nested element, and reading goes on.
    const int ownDepth = in.depth();
    KZ::string8 name, text;
    for (;;) {
        switch (in.next_token(name, text)) {
            case KZ::token_error:
                return kReadError;
            case KZ::token_end:
                return kInputCut;
            case KZ::token_end_object:
                // For example, with ownDepth 2, an end leaving depth 1 finishes the page and one
                // leaving depth 0 closes more than the page.
                if (in.depth() == ownDepth - 1) return KZ::status_okay;
                if (in.depth() < ownDepth - 1) return kClosedTooMuch;
                break;  // an element nested in the page's ended
            case KZ::token_value: {
                const int index = page.valueIndex(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
                if (index >= 0) apply(index, QString::fromUtf8(text.data(), static_cast<int>(text.size())));
                break;
            }
            default:
                break;  // begins, lists and comments: their values count as the page's own
        }
    }
}

QString unknownParameterText(int code) { return QStringLiteral("Unknown Parameter: ") + QString::number(code); }

QString pageCodeText(const PageDescription& page, int code, const QStringList& values) {
    for (const ReportCode& entry : page.codes) {
        if (entry.code != code) continue;
        const QString text = values.value(entry.value);
        // Without a detail, or when the choice is empty, the choice's text stands alone, so a
        // detail never shows without its choice.
        if (entry.detail < 0 || text.isEmpty()) return text;
        const QString detail = values.value(entry.detail);
        return detail.isEmpty() ? text : text + QStringLiteral(", ") + detail;
    }
    return page.unknownCodes == UnknownCodes::Empty ? QString() : unknownParameterText(code);
}

QString pictureToolTip(const PageDescription& page, const PagePicture& picture) {
    if (picture.frame == TipFrame::None) return {};
    QString source = picture.tips.join(QString());
    if (picture.frame == TipFrame::Framed) {
        source = QStringLiteral("    <html>\n    ");
        for (const QString& tip : picture.tips)
            source += QStringLiteral("<div style=\"width: 300px;\">") + tip + QStringLiteral("</div>");
        source += QStringLiteral("    </html>");
    }
    // The context repeats the class name around "::", as in "X::X". The framed source is rebuilt
    // with its exact spaces and newlines, because translate finds a text only by an exact match.
    const QByteArray context = (page.className + QStringLiteral("::") + page.className).toUtf8();
    return QCoreApplication::translate(context.constData(), source.toUtf8().constData());
}

QString helpHtml(const std::vector<HelpSection>& sections) {
    QString html = QStringLiteral("<!DOCTYPE html><html><body>");
    for (const HelpSection& section : sections) {
        html += QStringLiteral("<h1>") + section.heading + QStringLiteral("</h1>");
        for (const QString& paragraph : section.paragraphs) html += QStringLiteral("<p>") + paragraph + QStringLiteral("</p>");
    }
    return html + QStringLiteral("</body></html>");
}

}  // namespace quarn
