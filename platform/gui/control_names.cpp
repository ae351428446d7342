#include "platform/gui/control_names.h"

#include <QAbstractSpinBox>
#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QTextEdit>
#include <QWidget>

#include <vector>

namespace quarn::platform {

namespace {

// A control that a label beside it names: a push button names itself.
bool isField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           (qobject_cast<const QCheckBox*>(widget) && static_cast<const QCheckBox*>(widget)->text().isEmpty());
}

// The widget that follows the label at `labelIndex` of `grid`: the nearest one
// to its right on its row, or, with nothing to its right, the one that starts
// right below it in its column (a label above its field).
QWidget* nextInGrid(QGridLayout& grid, int labelIndex) {
    int row = 0;
    int column = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    grid.getItemPosition(labelIndex, &row, &column, &rowSpan, &columnSpan);
    QWidget* right = nullptr;
    int rightColumn = 0;
    QWidget* below = nullptr;
    for (int i = 0; i < grid.count(); ++i) {
        int r = 0;
        int c = 0;
        int rs = 0;
        int cs = 0;
        grid.getItemPosition(i, &r, &c, &rs, &cs);
        QWidget* widget = grid.itemAt(i)->widget();
        if (!widget) continue;
        if (r == row && c >= column + columnSpan && (!right || c < rightColumn)) {
            right = widget;
            rightColumn = c;
        }
        if (r == row + rowSpan && c == column) below = widget;
    }
    return right ? right : below;
}

// The widget after the item at `index` of a box layout.
QWidget* nextInBox(QBoxLayout& box, int index) {
    for (int i = index + 1; i < box.count(); ++i) {
        if (QWidget* widget = box.itemAt(i)->widget()) return widget;
    }
    return nullptr;
}

void tieLabelsOf(QLayout& layout, QSet<const QWidget*>& tied) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (QLayout* inner = item->layout()) {
            tieLabelsOf(*inner, tied);
            continue;
        }
        auto* label = qobject_cast<QLabel*>(item->widget());
        if (!label || label->buddy() || label->text().trimmed().isEmpty()) continue;
        QWidget* next = nullptr;
        if (auto* grid = qobject_cast<QGridLayout*>(&layout)) {
            next = nextInGrid(*grid, i);
        } else if (auto* box = qobject_cast<QBoxLayout*>(&layout)) {
            next = nextInBox(*box, i);
        }
        if (!next || !isField(next) || tied.contains(next)) continue;
        label->setBuddy(next);
        tied.insert(next);
    }
}

// The title of the nearest group box around `widget` inside `page`.
QString groupTitle(const QWidget* widget, const QWidget& page) {
    for (const QWidget* up = widget->parentWidget(); up && up != page.parentWidget(); up = up->parentWidget()) {
        if (const auto* group = qobject_cast<const QGroupBox*>(up)) {
            if (!group->title().isEmpty()) return group->title();
        }
    }
    return QString();
}

// A label's text as a name: without a shortcut mark or the trailing colon.
QString nameOf(const QLabel& label) {
    QString text = label.text().trimmed();
    text.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

// A chooser heard by its own name, its choice as its value.
class NamedChooser : public QAccessibleWidget {
public:
    explicit NamedChooser(QComboBox* chooser) : QAccessibleWidget(chooser, QAccessible::ComboBox) {}

    QString text(QAccessible::Text what) const override {
        const auto* chooser = static_cast<const QComboBox*>(widget());
        switch (what) {
            case QAccessible::Name:
                return chooser->accessibleName();
            case QAccessible::Value:
                return chooser->currentText();
            case QAccessible::Description:
                return chooser->accessibleDescription().isEmpty() ? chooser->currentText()
                                                                  : chooser->accessibleDescription();
            default:
                return QAccessibleWidget::text(what);
        }
    }
};

QAccessibleInterface* namedChooser(const QString&, QObject* object) {
    auto* chooser = qobject_cast<QComboBox*>(object);
    if (!chooser || chooser->isEditable() || chooser->accessibleName().isEmpty()) return nullptr;
    return new NamedChooser(chooser);
}

}  // namespace

void hearChoosersByTheirNames() {
    QAccessible::removeFactory(namedChooser);
    QAccessible::installFactory(namedChooser);
}

void nameFieldsByLabels(QWidget& page) {
    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    QSet<const QWidget*> tied;
    for (const QLabel* label : labels) {
        if (label->buddy()) tied.insert(label->buddy());
    }
    if (page.layout()) tieLabelsOf(*page.layout(), tied);
    for (QWidget* widget : page.findChildren<QWidget*>()) {
        if (widget->layout()) tieLabelsOf(*widget->layout(), tied);
    }

    // Fields that one label text would name alike take their box's title too.
    QHash<QString, std::vector<QWidget*>> fieldsByName;
    for (const QLabel* label : labels) {
        QWidget* field = label->buddy();
        if (field && field->accessibleName().isEmpty()) fieldsByName[nameOf(*label)].push_back(field);
    }
    for (auto named = fieldsByName.cbegin(); named != fieldsByName.cend(); ++named) {
        if (named->size() < 2) continue;
        for (QWidget* field : *named) {
            const QString group = groupTitle(field, page);
            if (!group.isEmpty()) field->setAccessibleName(group + QLatin1Char(' ') + named.key());
        }
    }
}

}  // namespace quarn::platform
