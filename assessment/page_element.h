#pragma once
// The parts of a page that need no widget: writing and reading its element of the
// assessment file and the texts of its report codes. They work on the page's
// values: one text per value of its description, the checked option's text (empty
// when none is checked) or the field's text.

#include "assessment/page_description.h"
#include "foundation/status.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace KZ {
class serializer;
class deserializer;
}  // namespace KZ

namespace quarn {

// Writes the page's element: every text field, also an empty one, and every choice
// that has a checked option, in the description's order. The result is the status
// of opening the element; when that fails nothing is written.
KZ::status writePageElement(KZ::serializer& out, const PageDescription& page, const QStringList& values);

// Reads up to the end of the page's element, whose begin the reader has just read.
// Every value named like one of the page's values (case included), also inside an
// element nested in the page's, goes to `apply`; other names are skipped. Okay at
// the end of the element or the input, failure 7 on a read error and failure 6 on
// an end that closes more than the page's element.
KZ::status readPageElement(KZ::deserializer& in, const PageDescription& page,
                           const std::function<void(int value, const QString& text)>& apply);

// The text of a report code, or the page's answer for a code it does not own.
QString pageCodeText(const PageDescription& page, int code, const QStringList& values);

// "Unknown Parameter: " and the code.
QString unknownParameterText(int code);

// A picture's tool tip as the fitter sees it, translated in the page's context;
// empty for a picture without one.
QString pictureToolTip(const PageDescription& page, const PagePicture& picture);

// The help page's HTML: a heading and the paragraphs of each section.
QString helpHtml(const std::vector<HelpSection>& sections);

}  // namespace quarn
