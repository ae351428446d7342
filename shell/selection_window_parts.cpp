#include "shell/selection_window_parts.h"

#include "core/app/display_profile.h"

#include <QCommonStyle>
#include <QLabel>
#include <QScrollArea>

namespace quarn {

QLabel* makeCentredLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(DisplayProfile::instance()->fontMedium);
    // Side by side in narrow columns, hints wrap rather than run into each other.
    label->setWordWrap(true);
    return label;
}

QScrollArea* makeSelectionArea(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setWidgetResizable(true);
    auto* style = new QCommonStyle;
    style->setParent(area);
    area->setStyle(style);
    return area;
}

}  // namespace quarn
