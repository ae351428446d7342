/*
 * Lays out the instruction, two headed scrolling columns and the Save/Cancel row on one grid 21
 * columns wide. Subclasses fill the columns with addEntry and, in their Save slot, read the choice
 * with tickedEntry. Each entry is a check box with a buddy label on its own row of the column's
 * grid, and its index in boxes is that row. Clicking a box counts the ticks in its column and
 * undoes the click that makes a second.
 */
#include "reports/pages/report_pair_dialog.h"

#include "reports/pages/buddy_label.h"

#include "core/app/display_profile.h"
#include "core/records/record_context.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "platform/gui/message_box.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace quarn {

namespace {

// A scrolling column whose entries stand in `grid`, at its top.
QScrollArea* scrollingColumn(QGridLayout* grid, const QString& name) {
    auto* area = new QScrollArea;
    // The content widget follows the area's width, so labels get the column's width.
    area->setWidgetResizable(true);
    area->setAccessibleName(name);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->addLayout(grid);
    // The spacer and the stretch take the spare height, keeping the entries at the top.
    column->addItem(new QSpacerItem(10, 1, QSizePolicy::Minimum, QSizePolicy::MinimumExpanding));
    column->addStretch();
    area->setWidget(content);
    return area;
}

}  // namespace

ReportPairDialog::ReportPairDialog(const QString& firstHeading, const QString& secondHeading, TooManyTicks tooMany,
                                   QWidget* parent)
    : QDialog(parent), tooMany_(std::move(tooMany)) {
    const DisplayProfile* profile = DisplayProfile::instance();
    instruction_ = new QLabel;
    instruction_->setFont(profile->displayFont(2));
    instruction_->setWordWrap(true);
    instruction_->hide();
    cancel_ = new QPushButton(tr("Cancel"));
    save_ = new QPushButton(tr("Save"));
    for (QPushButton* button : {save_, cancel_}) button->setFont(profile->displayFont(2));
    connect(save_, &QPushButton::clicked, this, &ReportPairDialog::slotSaveButtonClicked);
    connect(cancel_, &QPushButton::clicked, this, &ReportPairDialog::slotCancelButtonClicked);

    auto* grid = new QGridLayout(this);
    // The instruction spans all 21 grid columns above the headings.
    grid->addWidget(instruction_, 0, 0, 1, 21);
    const QString headings[2] = {firstHeading, secondHeading};
    for (int c = 0; c < 2; ++c) {
        auto* heading = new QLabel(headings[c]);
        heading->setFont(profile->displayFont(2));
        columns_[c].grid = new QGridLayout;
        // Column c starts at grid column 11*c and spans 10: the first takes 0 to 9, the second 11
        // to 20, so column 10 is the gap.
        grid->addWidget(heading, 1, 11 * c, 1, 10);
        // The scroll areas take grid rows 2 through 21.
        grid->addWidget(scrollingColumn(columns_[c].grid, headings[c]), 2, 11 * c, 20, 10);
    }
    // Below the columns, which end at row 21: Save and Cancel of one size.
    auto* buttons = new QHBoxLayout;
    // Stretch factors 9:5:1:5:1 give Save and Cancel equal shares, pushed to the right.
    buttons->addStretch(9);
    buttons->addWidget(save_, 5);
    buttons->addStretch(1);
    buttons->addWidget(cancel_, 5);
    buttons->addStretch(1);
    grid->addLayout(buttons, 22, 0, 1, 21);
    setMinimumSize(800, 500);
}

ReportPairDialog::~ReportPairDialog() = default;

void ReportPairDialog::setInstruction(const QString& text) {
    instruction_->setText(text);
    // An empty instruction keeps the label hidden, so it takes no room.
    instruction_->setVisible(!text.isEmpty());
}

QString ReportPairDialog::activeSessionFolder() {
    const Session* session = contextSession();
    // absolutePath of the session file gives the folder that holds it.
    return session != nullptr ? QFileInfo(toQString(session->file_name())).absolutePath() : QString();
}

void ReportPairDialog::addEntry(int column, const QString& label) {
    Column& c = columns_[column];
    // The row is the current count, so each entry goes below the last one and its index is its
    // row.
    const int row = static_cast<int>(c.boxes.size());
    auto* box = new QCheckBox;
    // The box is named by the label text, so a screen reader announces it even on its own.
    box->setAccessibleName(label);
    QLabel* text = newBuddyLabel(label, box);
    c.grid->addWidget(box, row, 0, 1, 1);
    c.grid->addWidget(text, row, 1, 1, 5);
    c.boxes.push_back(box);
    // Capturing box lets entryClicked untick exactly the box that was clicked.
    connect(box, &QCheckBox::clicked, this, [this, column, box] { entryClicked(column, box); });
}

int ReportPairDialog::tickedEntry(int column) const {
    const std::vector<QCheckBox*>& boxes = columns_[column].boxes;
    // Searching from the bottom returns the last ticked entry.
    for (int i = static_cast<int>(boxes.size()) - 1; i >= 0; --i) {
        if (boxes[static_cast<std::size_t>(i)]->isChecked()) return i;
    }
    return -1;
}

void ReportPairDialog::entryClicked(int column, QCheckBox* box) {
    const std::vector<QCheckBox*>& boxes = columns_[column].boxes;
    const auto ticked = std::count_if(boxes.begin(), boxes.end(), [](QCheckBox* b) { return b->isChecked(); });
    // clicked fires after the state has changed, so the count includes this click; a first tick or
    // an untick leaves at most one.
    if (ticked < 2) return;
    platform::showWarning(this, tooMany_.title, tooMany_.text);
    // setChecked does not emit clicked, so undoing the tick does not call this again.
    box->setChecked(false);
}

void ReportPairDialog::slotCancelButtonClicked() {
    // Closes without accepting, so the subclass's pair stays unset.
    close();
}

}  // namespace quarn
