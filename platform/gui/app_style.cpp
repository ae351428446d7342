#include "platform/gui/app_style.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QResource>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>

namespace quarn::platform {

QString applyStyle(QApplication& app, const QString& styleName) {
    QStyle* style = QStyleFactory::create(styleName);
    if (!style) style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (style) app.setStyle(style);
    return app.style() ? app.style()->objectName() : QString();
}

void applyWidgetStyle(QWidget& widget, const QString& styleName) {
    QStyle* style = QStyleFactory::create(styleName);
    if (!style) return;
    style->setParent(&widget);
    widget.setStyle(style);
}

namespace {

// The font's bytes. A font built into the program uncompressed is taken where it
// lies; any other is read once. The font engine then takes these bytes too, where
// a font added by its name is read again: either way would keep a copy as large
// as the font for the whole run.
QByteArray fontBytes(const QString& fontFile) {
    const QResource resource(fontFile);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                       static_cast<int>(resource.size()));
    QFile file(fontFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

bool loadFontAs(const QString& fontFile, const QString& family) {
    const int id = QFontDatabase::addApplicationFontFromData(fontBytes(fontFile));
    if (id < 0) return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty() && !families.contains(family)) {
        QFont::insertSubstitution(family, families.first());
    }
    return true;
}

}  // namespace quarn::platform
