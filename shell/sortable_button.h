#pragma once
// The base of every selection button: a checkable push button that a column keeps
// in order by isLessThan. RecordButton adds what the record buttons share: the
// painted texts and the optional Edit button, and the damaged row a record whose
// file does not read whole shows instead.

#include "shell/damaged_row.h"

#include <QPushButton>

#include <optional>

class QPainter;

namespace quarn {

class SortableButton : public QPushButton {
    Q_OBJECT

public:
    SortableButton(bool showEditButton, QWidget* parent = nullptr);

    // Both compare with a button of the same kind; a button of another kind is
    // never equal and never less.
    virtual bool isEqualTo(const SortableButton* other) const = 0;
    virtual bool isLessThan(const SortableButton* other) const = 0;

protected:
    bool showEditButton;
};

class RecordButton : public SortableButton {
    Q_OBJECT

public:
    // Checkable, Expanding x Fixed, in the normal font; the Edit button sits in
    // the top-right corner when `showEditButton`.
    RecordButton(bool showEditButton, const QSize& minimumSize, QWidget* parent);

    virtual QString mainText() const = 0;
    virtual QString bottomLeftText() const = 0;
    virtual QString bottomRightText() const { return QString(); }
    // The font of the bottom texts; the normal font unless a kind says otherwise.
    virtual const QFont& bottomFont() const;

    // Null without an Edit button.
    QPushButton* editButton() const { return edit; }

    // Shows the button as the damaged row of its record, in the place the record
    // sorts to by what could be read: never checked, no Edit button, and a
    // column takes no click on it as a choice.
    void markDamaged(const DamagedRow& row);
    // Null while the record read whole.
    const DamagedRow* damage() const { return damage_ ? &*damage_ : nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    virtual void slotEditButtonClicked() {}

private:
    void nameForReaders();

    QPushButton* edit = nullptr;
    std::optional<DamagedRow> damage_;
};

// Draws a record button's texts over its face at `buttonRect`, in the painter's
// pen: the main text in the medium font, elided and centred, the bottom texts in
// `bottomFont` (an empty bottom-right text is left out; the bottom-left one is
// elided to the width).
void drawRecordTexts(QPainter& painter, const QRect& buttonRect, const QString& main, const QString& bottomLeft,
                     const QString& bottomRight, const QFont& bottomFont);

// -1, 0 or 1 by QString::localeAwareCompare, for chaining the keys of isLessThan.
int localeOrder(const QString& a, const QString& b);

}  // namespace quarn
