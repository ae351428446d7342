#pragma once
// The widget style and the compiled-in font of the application.

#include <QString>

class QApplication;
class QWidget;

namespace quarn::platform {

// Sets the named style; a style this system lacks ("windowsvista") falls back to
// "Fusion". Returns the name of the style in use.
QString applyStyle(QApplication& app, const QString& styleName);

// Gives one widget the named style, which the widget then owns; with a style
// this system lacks the widget keeps the program's style.
void applyWidgetStyle(QWidget& widget, const QString& styleName);

// Loads a font file (a ":/" resource or a path) and makes `family` name it, so the
// program's fonts find it by the family they ask for. False when the file can't be loaded.
bool loadFontAs(const QString& fontFile, const QString& family);

}  // namespace quarn::platform
