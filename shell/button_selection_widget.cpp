#include "shell/button_selection_widget.h"

#include "core/app/display_profile.h"
#include "platform/gui/keyboard_walk.h"
#include "shell/sortable_button.h"

#include <QButtonGroup>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace quarn {

QPushButton* ButtonSelectionWidget::makeNewButton(const QString& kind, QWidget* parent) {
    // A plain button: it opens a dialog and never takes the selection mark, so a
    // cancelled create leaves the chosen record marked.
    auto* button = new QPushButton(tr("New ") + kind, parent);
    button->setMinimumSize(200, 85);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFont(DisplayProfile::instance()->fontMedium);
    button->setStyleSheet(QStringLiteral("QPushButton {color: white}"));
    return button;
}

ButtonSelectionWidget::ButtonSelectionWidget(const QString& kind, QWidget* parent, bool mayCreate)
    : QWidget(parent),
      columnLayout(new QVBoxLayout(this)),
      newRecordButton(makeNewButton(kind, this)),
      group(new QButtonGroup(this)),
      spacer(new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding)) {
    group->setExclusive(true);
    connect(group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &ButtonSelectionWidget::slotSelectionMade);

    connect(newRecordButton, &QPushButton::clicked, this, &ButtonSelectionWidget::sigCreateNew);
    newRecordButton->setVisible(mayCreate);
    columnLayout->addItem(spacer);
}

void ButtonSelectionWidget::slotSelectionMade(QAbstractButton* button) {
    // A damaged record's row opens nothing, so nothing writes its file.
    const auto* row = qobject_cast<RecordButton*>(button);
    if (row && row->damage()) return;
    emit sigSelectionMade(button);
}

SortableButton* ButtonSelectionWidget::buttonAt(int layoutIndex) const {
    return qobject_cast<SortableButton*>(columnLayout->itemAt(layoutIndex)->widget());
}

void ButtonSelectionWidget::insertButton(SortableButton* button) {
    const int count = columnLayout->count();
    if (count > 1) {
        // The record buttons sit sorted between the New button (index 0) and the
        // spacer (the last item), so the place is found by halving: the first
        // button the new one is less than, or the spacer. Columns hold thousands
        // of clients, which a walk from the top would make quadratic.
        int low = 1;
        int high = count - 1;
        while (low < high) {
            const int middle = low + (high - low) / 2;
            const SortableButton* there = buttonAt(middle);
            if (there && button->isLessThan(there)) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        columnLayout->insertWidget(low, button);
    }
    // An id of its own: left to choose one, the group searches all ids for the
    // lowest, once per button.
    group->addButton(button, nextButtonId++);
    platform::orderTabsByLayout(*this);
}

void ButtonSelectionWidget::insertButton(RecordButton* button, const std::optional<DamagedRow>& damage) {
    if (damage) button->markDamaged(*damage);
    insertButton(button);
}

void ButtonSelectionWidget::clearButtons() {
    for (QAbstractButton* button : group->buttons()) group->removeButton(button);
    while (QLayoutItem* item = columnLayout->takeAt(0)) {
        if (item == spacer) continue;
        if (item->widget() == newRecordButton) {
            delete item;
            continue;
        }
        delete item->widget();
        delete item;
    }
    columnLayout->addWidget(newRecordButton);
    columnLayout->addItem(spacer);
}

QList<QAbstractButton*> ButtonSelectionWidget::buttons() const {
    return group->buttons();
}

}  // namespace quarn
