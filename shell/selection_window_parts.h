#pragma once
// What the selection screens share around their columns of buttons: the
// centred headers and placeholders, and the scroll area each column sits in.

#include <QString>

class QLabel;
class QScrollArea;
class QWidget;

namespace quarn {

// A header or placeholder text, centred both ways in the medium font; the
// caller places it (a scroll area or a layout takes it over).
QLabel* makeCentredLabel(const QString& text);

// A scroll area that resizes the widget it shows, with a common style of its
// own so the columns look the same under every application style.
QScrollArea* makeSelectionArea(QWidget* parent);

}  // namespace quarn
