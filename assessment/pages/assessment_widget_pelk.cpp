/*
 * Builds one assessment page from its PageDescription. Per-value widgets live in three vectors
 * indexed like page_.values: buttons_ for a choice's options, groups_ for their button group and
 * fields_ for a text field, with the unused slot of each value empty or null. The constructor
 * creates widgets, lays out the form, loads and crops pictures and then wires groups, each step
 * finding by index what the earlier one made. values() reads the widgets back as one text per
 * value for serialize and the report codes, and deserialize writes stored texts into them through
 * applyStoredValue.
 */
#include "assessment/pages/assessment_widget_pelk.h"

#include "assessment/page_element.h"
#include "assessment/pages/aspect_ratio_pixmap_widget.h"
#include "assessment/pages/assessment_help_dialog.h"
#include "assessment/pages/button_group_clearable.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextDocument>

#include <algorithm>

namespace quarn {

namespace {

// Bounds-checked lookup: an index below zero or past the end gives null instead of reading outside
// the vector.
template <typename T>
T* at(const std::vector<T*>& items, int index) {
    return index >= 0 && index < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(index)] : nullptr;
}

// Whole numbers in a range. Qt's own validator lets a number above the top through
// as unfinished input while it has no more digits than the top ("181" for 180);
// a measurement field refuses it at the key stroke.
class RangeValidator : public QIntValidator {
public:
    RangeValidator(int minimum, int maximum, QObject* parent) : QIntValidator(minimum, maximum, parent) {}

    // Only an Intermediate result holding a number above top() becomes Invalid; Acceptable and
    // Invalid pass unchanged. With range 0..180, "181" becomes Invalid while "18" stays
    // Intermediate.
    State validate(QString& input, int& position) const override {
        const State state = QIntValidator::validate(input, position);
        bool number = false;
        const int value = input.toInt(&number);
        return state == Intermediate && number && value > top() ? Invalid : state;
    }
};

// Entry i of a vector is the stretch of row or column i; rows and columns past the vector's end
// keep their stretch.
void setStretches(QGridLayout* grid, const std::vector<int>& rows, const std::vector<int>& columns) {
    for (std::size_t i = 0; i < rows.size(); ++i) grid->setRowStretch(static_cast<int>(i), rows[i]);
    for (std::size_t i = 0; i < columns.size(); ++i) grid->setColumnStretch(static_cast<int>(i), columns[i]);
}

}  // namespace

// Order matters: buildForm places what createValueWidgets made, the crops in loadPictures need
// loaded pictures, and buildOptionGroups wires buttons and fields that already exist. The
// description's key becomes the page's serialization key.
AssessmentWidgetPelk::AssessmentWidgetPelk(const PageDescription& page, QWidget* parent)
    : QWidget(parent), KZ::serializable_base(KZ::string8(page.key.toUtf8().toStdString())), page_(page) {
    title_ = translated(page_.title);
    setObjectName(page_.className);
    createValueWidgets();
    buildForm();
    loadPictures();
    buildOptionGroups();
}

AssessmentWidgetPelk::~AssessmentWidgetPelk() = default;

// The page's class name is the translation context, so each page's texts are translated apart from
// the others.
QString AssessmentWidgetPelk::translated(const QString& text) const {
    return QCoreApplication::translate(page_.className.toUtf8().constData(), text.toUtf8().constData());
}

void AssessmentWidgetPelk::createValueWidgets() {
    // Pictures get one widget each in description order, so a picture index in the description is
    // an index into pictures_.
    const int count = static_cast<int>(page_.pictures.size());
    for (const PagePicture& picture : page_.pictures) {
        auto* widget = new AspectRatioPixmapWidget(this);
        widget->setMinimumSize(picture.minimumSize);
        // Named by the page it shows, not by its file.
        const int number = static_cast<int>(pictures_.size()) + 1;
        // With three pictures the second is named "Title, picture 2 of 3"; a lone picture is named
        // by the title alone.
        widget->setAccessibleName(count > 1 ? tr("%1, picture %2 of %3").arg(title_).arg(number).arg(count) : title_);
        pictures_.push_back(widget);
    }
    // Every value pushes one entry onto both buttons_ and fields_, keeping both aligned with
    // page_.values: a choice has its buttons and a null field, a text field an empty button list.
    for (const PageValue& value : page_.values) {
        std::vector<QPushButton*> buttons;
        QLineEdit* field = nullptr;
        if (value.kind == PageValue::Kind::Choice) {
            for (const QString& option : value.options) {
                auto* button = new QPushButton(translated(option), this);
                button->setCheckable(true);
                buttons.push_back(button);
            }
        } else {
            field = new QLineEdit(this);
            field->setAccessibleName(translated(value.label));
            // A value whose maximum is below its minimum gets no validator, so its field takes any
            // text.
            if (value.maximum >= value.minimum) {
                field->setValidator(new RangeValidator(value.minimum, value.maximum, field));
                field->setInputMethodHints(Qt::ImhPreferNumbers);
            }
            if (value.maximumWidth > 0) field->setMaximumWidth(value.maximumWidth);
            // Only these fields are filtered, so eventFilter sees only fields whose changes are
            // reported when editing finishes.
            if (value.modifiedWhenFinished) field->installEventFilter(this);
        }
        buttons_.push_back(buttons);
        fields_.push_back(field);
    }
}

void AssessmentWidgetPelk::buildForm() {
    resize(page_.form.size);
    setWindowTitle(QCoreApplication::translate(page_.className.toUtf8().constData(), "Form"));
    // The outer grid holds one inner grid per panel, either inside a group box or directly; cell
    // positions are relative to their panel's grid.
    auto* grid = new QGridLayout(this);
    // Collected in the order widgets are placed, then chained into the tab order at the end.
    std::vector<QWidget*> focusOrder;
    for (const FormPanel& panel : page_.form.panels) {
        auto* cells = new QGridLayout;
        if (panel.boxed) {
            auto* box = new QGroupBox(translated(panel.title), this);
            box->setAccessibleName(box->title());
            box->setLayout(cells);
            if (panel.maximumWidth > 0) box->setMaximumWidth(panel.maximumWidth);
            grid->addWidget(box, panel.row, panel.column, panel.rowSpan, panel.columnSpan);
        } else {
            grid->addLayout(cells, panel.row, panel.column, panel.rowSpan, panel.columnSpan);
        }
        // Buttons of the same text stand in several boxes ("Left Foot Structure",
        // "Right Foot Structure"): a screen reader names them with their box.
        const QString prefix = panel.title.isEmpty() ? QString() : translated(panel.title) + QStringLiteral(": ");
        for (const FormCell& cell : panel.cells) {
            switch (cell.kind) {
                case FormCell::Kind::Picture:
                    cells->addWidget(at(pictures_, cell.index), cell.row, cell.column, cell.rowSpan, cell.columnSpan);
                    break;
                case FormCell::Kind::OptionRow:
                case FormCell::Kind::OptionColumn: {
                    const auto& buttons = buttons_[static_cast<std::size_t>(cell.index)];
                    const bool row = cell.kind == FormCell::Kind::OptionRow;
                    // The options of one choice are one size, however long their words.
                    int widest = 0;
                    for (const QPushButton* button : buttons) widest = std::max(widest, button->sizeHint().width());
                    for (std::size_t i = 0; i < buttons.size(); ++i) {
                        const int offset = static_cast<int>(i);
                        buttons[i]->setAccessibleName(prefix + buttons[i]->text());
                        buttons[i]->setMinimumWidth(widest);
                        focusOrder.push_back(buttons[i]);
                        // Buttons run along the row or down the column from the cell's position.
                        // Example: three options at row 2, column 1 take columns 1, 2 and 3 of row
                        // 2 as a row, or rows 2, 3 and 4 of column 1 as a column.
                        cells->addWidget(buttons[i], cell.row + (row ? 0 : offset), cell.column + (row ? offset : 0));
                    }
                    break;
                }
                case FormCell::Kind::Field:
                    focusOrder.push_back(fields_[static_cast<std::size_t>(cell.index)]);
                    cells->addWidget(fields_[static_cast<std::size_t>(cell.index)], cell.row, cell.column,
                                     cell.rowSpan, cell.columnSpan, Qt::Alignment(cell.alignment));
                    break;
                case FormCell::Kind::Label: {
                    auto* label = new QLabel(translated(cell.text), this);
                    label->setAlignment(Qt::Alignment(cell.alignment));
                    cells->addWidget(label, cell.row, cell.column, cell.rowSpan, cell.columnSpan,
                                     Qt::Alignment(cell.alignment));
                    break;
                }
                case FormCell::Kind::Spacer:
                    // A spacer has a fixed width and at most the given height, and occupies a
                    // single cell.
                    cells->addItem(new QSpacerItem(cell.spacer.width(), cell.spacer.height(), QSizePolicy::Fixed,
                                                   QSizePolicy::Maximum),
                                   cell.row, cell.column);
                    break;
            }
        }
        setStretches(cells, panel.rowStretch, panel.columnStretch);
    }
    setStretches(grid, page_.form.rowStretch, page_.form.columnStretch);
    // Each widget is linked to the next: for buttons a, b and a field c the calls are (a, b) and
    // then (b, c). A form with one focusable widget sets no order.
    for (std::size_t i = 1; i < focusOrder.size(); ++i) setTabOrder(focusOrder[i - 1], focusOrder[i]);
}

void AssessmentWidgetPelk::loadPictures() {
    // Every picture is loaded before any crop, because a crop takes its shape from another
    // picture.
    for (std::size_t i = 0; i < page_.pictures.size(); ++i) {
        pictures_[i]->loadPixmap(page_.pictures[i].resourcePath());
    }
    // Crops run in list order, so a reference picture cropped earlier in the list lends its new
    // size.
    for (const PictureCrop& crop : page_.crops) {
        AspectRatioPixmapWidget* picture = at(pictures_, crop.picture);
        const QSize shape = at(pictures_, crop.reference)->pixmapSize();
        // A centred crop keeps the middle of the picture in the reference's shape; any other kind
        // cuts from the top-left corner at the reference's size.
        if (crop.kind == PictureCrop::Kind::Centred)
            picture->cropToAspectRatio(shape.width(), shape.height());
        else
            picture->cropPixmap(0, 0, shape.width(), shape.height());
    }
    for (std::size_t i = 0; i < page_.pictures.size(); ++i) {
        const QString tip = pictureToolTip(page_, page_.pictures[i]);
        // A picture without a tip gets neither a tooltip nor a description.
        if (tip.isEmpty()) continue;
        pictures_[i]->setToolTip(tip);
        // The fitter sees the placeholder tip as it is; a screen reader hears
        // nothing rather than the placeholder's words (an empty description
        // would make it read the tip).
        if (page_.pictures[i].tips == QStringList{QStringLiteral("No Tooltip")}) {
            pictures_[i]->setAccessibleDescription(QStringLiteral(" "));
            continue;
        }
        // A screen reader reads the tip's words, never its markup.
        QTextDocument words;
        words.setHtml(tip);
        pictures_[i]->setAccessibleDescription(words.toPlainText().simplified());
    }
}

void AssessmentWidgetPelk::buildOptionGroups() {
    // groups_ stays aligned with page_.values, with a null entry for each text field.
    for (std::size_t v = 0; v < page_.values.size(); ++v) {
        if (page_.values[v].kind != PageValue::Kind::Choice) {
            groups_.push_back(nullptr);
            continue;
        }
        auto group = std::make_unique<QButtonGroupClearable>();
        // Whether a choice allows one option or several comes from its value.
        group->setExclusive(page_.values[v].exclusive);
        for (QPushButton* button : buttons_[v]) group->addButton(button);
        groups_.push_back(std::move(group));
    }
    // A neutral option switches off a severity choice. Clicking it clears that group, and while it
    // is checked every severity button is disabled; unchecking it enables them again.
    for (const NeutralLink& link : page_.neutralLinks) {
        QAbstractButton* neutral = optionButton(link.value, link.option);
        QButtonGroupClearable* severity = groups_[static_cast<std::size_t>(link.severity)].get();
        connect(neutral, &QAbstractButton::clicked, severity, &QButtonGroupClearable::clear);
        for (QPushButton* button : buttons_[static_cast<std::size_t>(link.severity)])
            connect(neutral, &QAbstractButton::toggled, button, &QWidget::setDisabled);
    }
    for (const ClickRule& rule : page_.clickRules) {
        QAbstractButton* source = optionButton(rule.value, rule.option);
        QAbstractButton* target = optionButton(rule.target, rule.targetOption);
        const bool check = rule.check;
        // Acts only on a click that leaves the source checked, then checks or unchecks the target
        // as the rule says. Clicking a checked source off leaves the target alone.
        connect(source, &QAbstractButton::clicked, this, [source, target, check] {
            if (source->isChecked()) target->setChecked(check);
        });
    }
    // Before the modification connections: the choice a measurement decides is set
    // before the change is announced, so a save never holds new degrees with the
    // choice they replace.
    for (const MeasurementRule& rule : page_.measurementRules)
        connect(textField(rule.field), &QLineEdit::textChanged, this,
                [this, &rule](const QString& text) { applyMeasurement(rule, text); });
    // A choice reports through buttonClicked, which only a click emits and setChecked does not.
    // Checks made by rules or while reading the file therefore send no signalModified from a
    // group, while changed field text does.
    for (std::size_t v = 0; v < page_.values.size(); ++v) {
        if (groups_[v])
            connect(groups_[v].get(), QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
                    &AssessmentWidgetPelk::signalModified);
        else if (page_.values[v].modifiedWhenFinished)
            connect(fields_[v], &QLineEdit::editingFinished, this, &AssessmentWidgetPelk::signalModified);
        else
            connect(fields_[v], &QLineEdit::textChanged, this, &AssessmentWidgetPelk::signalModified);
    }
}

void AssessmentWidgetPelk::applyMeasurement(const MeasurementRule& rule, const QString& text) {
    const int degrees = text.toInt();  // empty or not a number counts as 0
    // With a threshold of 10, "12" checks the atOrAbove option, while "9" or an empty field checks
    // the below option.
    optionButton(rule.choice, degrees < rule.threshold ? rule.below : rule.atOrAbove)->setChecked(true);
}

// Compares the translated option with each button's text and returns the first equal one. A value
// index out of range gives null.
QAbstractButton* AssessmentWidgetPelk::optionButton(int value, const QString& option) const {
    if (value < 0 || value >= static_cast<int>(buttons_.size())) return nullptr;
    for (QPushButton* button : buttons_[static_cast<std::size_t>(value)])
        if (button->text() == translated(option)) return button;
    return nullptr;
}

QButtonGroup* AssessmentWidgetPelk::optionGroup(int value) const {
    if (value < 0 || value >= static_cast<int>(groups_.size())) return nullptr;
    return groups_[static_cast<std::size_t>(value)].get();
}

QLineEdit* AssessmentWidgetPelk::textField(int value) const { return at(fields_, value); }

AspectRatioPixmapWidget* AssessmentWidgetPelk::picture(int index) const { return at(pictures_, index); }

// A choice gives its checked button's text, which is the translated option as shown.
QStringList AssessmentWidgetPelk::values() const {
    QStringList texts;
    for (std::size_t v = 0; v < page_.values.size(); ++v) {
        if (groups_[v]) {
            QAbstractButton* checked = groups_[v]->checkedButton();
            texts << (checked ? checked->text() : QString());
        } else {
            texts << fields_[v]->text();
        }
    }
    return texts;
}

// Report texts are worked out from the current values on every call.
QString AssessmentWidgetPelk::textOfParam(int code, int, int) const { return pageCodeText(page_, code, values()); }

KZ::status AssessmentWidgetPelk::serialize(KZ::serializer& out) const { return writePageElement(out, page_, values()); }

KZ::status AssessmentWidgetPelk::deserialize(KZ::deserializer& in) {
    // readPageElement hands each stored text, with its value index, to applyStoredValue.
    return readPageElement(in, page_, [this](int value, const QString& text) { applyStoredValue(value, text); });
}

void AssessmentWidgetPelk::applyStoredValue(int value, const QString& text) {
    // value must be an index into page_.values; it is not checked here.
    const auto index = static_cast<std::size_t>(value);
    if (fields_[index]) {
        // A different text is reported by setText through textChanged, which runs the measurement
        // rules and signalModified.
        const bool unchanged = fields_[index]->text() == text;
        fields_[index]->setText(text);
        // Qt announces no change for an equal text, yet stored degrees decide their
        // choice again, so reading into a filled page ends as reading into a new one.
        if (unchanged && !text.isEmpty())
            for (const MeasurementRule& rule : page_.measurementRules)
                if (rule.field == value) applyMeasurement(rule, text);
        return;
    }
    // Only the exact text of a button is taken; anything else is dropped.
    for (QPushButton* button : buttons_[index])
        if (button->text() == text) button->setChecked(true);
}

// Acts only when a field the fitter has edited is now empty and focus leaves it or Return or Enter
// is pressed. It is installed only on fields that report when editing finishes.
bool AssessmentWidgetPelk::eventFilter(QObject* watched, QEvent* event) {
    // A validated field holding no text is unfinished input to Qt, which then
    // announces no finished editing; a cleared measurement must still be stored.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && field->text().isEmpty() && field->isModified()) {
        const auto* key = event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event) : nullptr;
        const bool finished = event->type() == QEvent::FocusOut ||
                              (key && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter));
        if (finished) {
            // Clearing the modified flag keeps a later focus loss or key press from sending a
            // second signal for the same clearing.
            field->setModified(false);
            emit signalModified();
        }
    }
    // The event is never consumed and goes on to the field as usual.
    return QWidget::eventFilter(watched, event);
}

void AssessmentWidgetPelk::slotHelpButtonClicked() {
    // The dialog lives on the stack: exec blocks until the fitter closes it, and it is destroyed
    // on return.
    AssessmentHelpDialog help(page_, this);
    help.exec();
}

}  // namespace quarn
