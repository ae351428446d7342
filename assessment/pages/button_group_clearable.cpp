#include "assessment/pages/button_group_clearable.h"

#include <QAbstractButton>

namespace quarn {

QButtonGroupClearable::QButtonGroupClearable(QObject* parent) : QButtonGroup(parent) {}

void QButtonGroupClearable::clear() {
    // An exclusive group keeps its checked button checked, so it lets go for a moment.
    const bool wasExclusive = exclusive();
    setExclusive(false);
    for (QAbstractButton* button : buttons()) button->setChecked(false);
    setExclusive(wasExclusive);
}

}  // namespace quarn
