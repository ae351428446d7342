#pragma once
// What one page of the current-format assessment is made of, as plain data: its
// values with their stored names, its pictures and tool tips, its form, its report
// codes, its help text and the few rules that tie its choices together. One page
// widget builds any page from its description, and the report side answers codes
// from the same description without building a widget.

#include <QSize>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace quarn {

// One value of a page: an option group (the visible text of its checked button is
// the stored value) or a one-line text field.
struct PageValue {
    enum class Kind { Choice, Text };

    Kind kind = Kind::Text;
    QString key;          // the value's name inside the page's element
    QStringList options;  // a choice's button texts, in order; each is a stored value
    bool exclusive = true;
    QString label;                   // a text field's accessible name
    int minimum = 0;                 // a text field takes only whole numbers in
    int maximum = -1;                // [minimum, maximum] when maximum >= minimum
    int maximumWidth = 0;            // pixels; 0 leaves the width free
    bool modifiedWhenFinished = false;  // a change counts on Return or leaving, not per key

    static PageValue choice(QString key, QStringList options);
    static PageValue text(QString key, QString label);
};

// "Mild", "Moderate", "Significant": the severity of most evaluations.
QStringList severityOptions();

// The values of a page with two questions and its notes, stored as `eval1`,
// `eval2` and `notes`: the shoulder flexion and the leg length pages share them.
std::vector<PageValue> twoQuestionValues(QStringList first, QStringList second);

// How a picture carries its tool tip.
enum class TipFrame {
    None,    // no tool tip
    Plain,   // the text itself
    Framed,  // each text in a 300-pixel-wide block of the page's tool-tip frame
};

struct PagePicture {
    explicit PagePicture(QString name, TipFrame frame = TipFrame::None, QStringList tips = {})
        : name(std::move(name)), frame(frame), tips(std::move(tips)) {}

    QString name;  // the picture's file under ":/AssessmentPictures/"
    TipFrame frame = TipFrame::None;
    QStringList tips;
    QSize minimumSize = QSize(120, 120);

    static PagePicture framed(QString name, QString tip);
    QString resourcePath() const;
};

// A picture cut to the shape of another one's source, so a row of pictures
// shares one shape.
struct PictureCrop {
    enum class Kind {
        Centred,  // the largest centred part of the reference's aspect ratio
        TopLeft,  // a rectangle of the reference's size from the top-left corner
    };
    Kind kind = Kind::Centred;
    int picture = 0;
    int reference = 0;
};

// The neutral choice of an evaluation: clicking it clears the severity group,
// whose buttons stay disabled while the neutral choice is checked.
struct NeutralLink {
    int value = 0;
    QString option;
    int severity = 0;
};

// A click that leaves one button checked sets another button.
struct ClickRule {
    int value = 0;
    QString option;
    int target = 0;
    QString targetOption;
    bool check = true;  // false unchecks the target
};

// A measured number decides a choice on every change of the field's text (also
// while reading): below the threshold one option, at or above it the other.
struct MeasurementRule {
    int field = 0;
    int choice = 0;
    int threshold = 0;
    QString below;
    QString atOrAbove;
};

// A report code and the value whose text it gives. A choice with a detail gives
// "<choice>, <detail>" when the detail is checked, and nothing without the choice.
struct ReportCode {
    ReportCode(int code, int value, int detail = -1) : code(code), value(value), detail(detail) {}

    int code = 0;
    int value = 0;
    int detail = -1;
};

struct HelpSection {
    QString heading;
    QStringList paragraphs;
};

// Numbers the steps of a help section: "1. ...", "2. ...".
QStringList numberedSteps(const QStringList& steps);

// One cell of a form panel's grid.
struct FormCell {
    enum class Kind {
        Picture,        // index: the picture
        OptionRow,      // index: the value; its buttons left to right from the cell
        OptionColumn,   // index: the value; its buttons top to bottom from the cell
        Field,          // index: the value
        Label,          // text, aligned as `alignment` (Qt::Alignment flags)
        Spacer,         // width x height pixels: a fixed width, a height that may shrink
    };
    Kind kind = Kind::Label;
    int index = 0;
    QString text;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    int alignment = 0;
    QSize spacer;

    static FormCell picture(int picture, int row, int column, int rowSpan = 1, int columnSpan = 1);
    static FormCell optionRow(int value, int row, int column);
    static FormCell optionColumn(int value, int row, int column);
    static FormCell field(int value, int row, int column, int columnSpan = 1);
    // A field narrower than its column, kept against the unit to its right.
    static FormCell unitField(int value, int row, int column);
    static FormCell label(QString text, int row, int column, int alignment = 0, int columnSpan = 1);
    static FormCell caption(QString text, int row, int column);  // centred
    static FormCell spacerCell(QSize size, int row, int column);
};

// A part of the form: a group box (an empty title draws an untitled box) or, when
// not boxed, bare cells, placed in the form's grid.
struct FormPanel {
    QString title;
    bool boxed = true;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    std::vector<FormCell> cells;
    std::vector<int> rowStretch;     // by row index; missing rows keep 0
    std::vector<int> columnStretch;  // by column index
    int maximumWidth = 0;            // pixels; 0 leaves the width free

    // The bottom row of most pages: the label "Notes" and the notes field.
    static FormPanel notesRow(int row, int notes, int columnSpan);
};

// The keyboard focus follows the form's cells in the order they are listed.
struct PageForm {
    QSize size;
    std::vector<FormPanel> panels;
    std::vector<int> rowStretch;
    std::vector<int> columnStretch;
};

// What answers a code the page does not own.
enum class UnknownCodes { UnknownParameter, Empty };

struct PageDescription {
    QString className;  // the translation context of the page's texts, e.g. "AssessmentWidgetPelkFootStructure"
    QString title;
    QString key;        // the page's element in the assessment file
    int firstRoutedCode = -1;  // the lowest report code the activity hands this page; -1 none
    std::vector<PageValue> values;  // in the order the element is written
    std::vector<PagePicture> pictures;  // in loading order
    std::vector<PictureCrop> crops;
    std::vector<NeutralLink> neutralLinks;
    std::vector<ClickRule> clickRules;
    std::vector<MeasurementRule> measurementRules;
    std::vector<ReportCode> codes;
    UnknownCodes unknownCodes = UnknownCodes::UnknownParameter;
    QString helpName;  // the help dialog's object name, e.g. "AssessmentHelpPelkFootStructure"
    std::vector<HelpSection> help;
    PageForm form;

    // The index of the value stored under `key`, or -1.
    int valueIndex(const QString& key) const;
};

}  // namespace quarn
