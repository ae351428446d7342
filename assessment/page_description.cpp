/*
 * Builds the plain-data pieces of a page description. Factory functions fill PageValue,
 * PagePicture, FormCell and FormPanel records with their kind and fields. Small helpers give
 * shared option lists and numbered help steps. PageDescription::valueIndex maps a stored name back
 * to its position in values, which is how a value read from the file finds its slot.
 */
#include "assessment/page_description.h"

#include <utility>

namespace quarn {

PageValue PageValue::choice(QString key, QStringList options) {
    PageValue value;
    value.kind = Kind::Choice;
    value.key = std::move(key);
    value.options = std::move(options);
    return value;
}

PageValue PageValue::text(QString key, QString label) {
    PageValue value;
    value.kind = Kind::Text;
    value.key = std::move(key);
    value.label = std::move(label);
    return value;
}

QStringList severityOptions() {
    return {QStringLiteral("Mild"), QStringLiteral("Moderate"), QStringLiteral("Significant")};
}

// The three values come in the fixed order eval1, eval2, notes, so a page built from them has them
// at indices 0, 1 and 2; its report codes and form cells refer to those indices.
std::vector<PageValue> twoQuestionValues(QStringList first, QStringList second) {
    return {PageValue::choice(QStringLiteral("eval1"), std::move(first)),
            PageValue::choice(QStringLiteral("eval2"), std::move(second)),
            PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
}

PagePicture PagePicture::framed(QString name, QString tip) {
    return PagePicture(std::move(name), TipFrame::Framed, {std::move(tip)});
}

// Only the file name is stored and the resource prefix is added here, so "a.png" gives
// ":/AssessmentPictures/a.png".
QString PagePicture::resourcePath() const { return QStringLiteral(":/AssessmentPictures/") + name; }

QStringList numberedSteps(const QStringList& steps) {
    QStringList numbered;
    // Numbering starts at 1: {"Sit", "Stand"} gives {"1. Sit", "2. Stand"}, and an empty list
    // gives an empty list.
    for (int i = 0; i < steps.size(); ++i) numbered << QString::number(i + 1) + QStringLiteral(". ") + steps[i];
    return numbered;
}

namespace {

// Sets only the fields every kind shares; spans stay 1, alignment 0 and the spacer size empty
// unless the calling factory sets them.
FormCell cell(FormCell::Kind kind, int index, int row, int column) {
    FormCell c;
    c.kind = kind;
    c.index = index;
    c.row = row;
    c.column = column;
    return c;
}

}  // namespace

FormCell FormCell::picture(int picture, int row, int column, int rowSpan, int columnSpan) {
    FormCell c = cell(Kind::Picture, picture, row, column);
    c.rowSpan = rowSpan;
    c.columnSpan = columnSpan;
    return c;
}

FormCell FormCell::optionRow(int value, int row, int column) { return cell(Kind::OptionRow, value, row, column); }

FormCell FormCell::optionColumn(int value, int row, int column) {
    return cell(Kind::OptionColumn, value, row, column);
}

FormCell FormCell::field(int value, int row, int column, int columnSpan) {
    FormCell c = cell(Kind::Field, value, row, column);
    c.columnSpan = columnSpan;
    return c;
}

FormCell FormCell::unitField(int value, int row, int column) {
    FormCell c = field(value, row, column);
    c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

FormCell FormCell::label(QString text, int row, int column, int alignment, int columnSpan) {
    FormCell c = cell(Kind::Label, 0, row, column);
    c.text = std::move(text);
    c.alignment = alignment;
    c.columnSpan = columnSpan;
    return c;
}

FormCell FormCell::caption(QString text, int row, int column) {
    return label(std::move(text), row, column, Qt::AlignCenter);
}

FormCell FormCell::spacerCell(QSize size, int row, int column) {
    FormCell c = cell(Kind::Spacer, 0, row, column);
    c.spacer = size;
    return c;
}

FormPanel FormPanel::notesRow(int row, int notes, int columnSpan) {
    FormPanel panel;
    panel.boxed = false;
    panel.row = row;
    panel.columnSpan = columnSpan;
    panel.cells = {FormCell::label(QStringLiteral("Notes"), 0, 0), FormCell::field(notes, 0, 1)};
    return panel;
}

// A linear search in the order the values are written. When two values share a key the first wins,
// and a miss gives -1. The match is an exact QString comparison, so case counts.
int PageDescription::valueIndex(const QString& name) const {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i].key == name) return static_cast<int>(i);
    return -1;
}

}  // namespace quarn
