#pragma once
// Turns a plain note into text that an HTML report page shows as typed.

#include <QString>

namespace quarn {

// Escapes & < > " (so a note can never add markup), then keeps the layout:
// a tab becomes five non-breaking spaces, a hyphen never breaks a line, and
// a line feed becomes a line break.
QString textToHtml(const QString& text);

}  // namespace quarn
