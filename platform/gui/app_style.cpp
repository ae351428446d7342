#include "platform/gui/app_style.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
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

bool loadFontAs(const QString& fontFile, const QString& family) {
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id < 0) return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty() && !families.contains(family)) {
        QFont::insertSubstitution(family, families.first());
    }
    return true;
}

}  // namespace quarn::platform
