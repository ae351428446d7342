#pragma once
// Spin boxes for long scrolling forms: the mouse wheel changes a value only in
// the box that has the keyboard focus; over any other box it scrolls the form.

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace quarn {

class NonScrollSpinBox : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

class NonScrollDoubleSpinBox : public QDoubleSpinBox {
    Q_OBJECT

public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    void wheelEvent(QWheelEvent* event) override;
};

}  // namespace quarn
