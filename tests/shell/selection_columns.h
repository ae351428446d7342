#pragma once
// Reading a three-column selection window the way the fitter sees it: what each
// column's scroll area shows, the record buttons of a shown column in their
// order, and clicking one of them by its text.

#include "shell/button_selection_widget.h"
#include "shell/sortable_button.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>

#include <algorithm>
#include <vector>

namespace quarn::test {

// What the scroll area of grid column 0, 2 or 4 shows.
inline QWidget* shownIn(const QDialog& window, int column) {
    auto* grid = qobject_cast<QGridLayout*>(window.layout());
    auto* area = qobject_cast<QScrollArea*>(grid->itemAtPosition(1, column)->widget());
    return area ? area->widget() : nullptr;
}

// The placeholder text an area shows, or "<a column>".
inline QString placeholder(const QDialog& window, int column) {
    auto* label = qobject_cast<QLabel*>(shownIn(window, column));
    return label ? label->text() : QStringLiteral("<a column>");
}

// The record buttons of a shown column, top to bottom; none when the area
// shows no column.
inline std::vector<RecordButton*> buttons(const QDialog& window, int column) {
    std::vector<RecordButton*> found;
    auto* shown = qobject_cast<ButtonSelectionWidget*>(shownIn(window, column));
    if (!shown) return found;
    EXPECT_FALSE(shown->newButton()->isVisible());
    for (RecordButton* b : shown->findChildren<RecordButton*>()) found.push_back(b);
    std::sort(found.begin(), found.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
    return found;
}

inline QStringList mainTexts(const QDialog& window, int column) {
    QStringList texts;
    for (RecordButton* b : buttons(window, column)) texts << b->mainText();
    return texts;
}

inline void choose(const QDialog& window, int column, const QString& mainText) {
    for (RecordButton* b : buttons(window, column)) {
        if (b->mainText() == mainText) {
            b->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << mainText.toStdString();
}

}  // namespace quarn::test
