/*
 * Appends "-" after the given names, and every lookup falls back to it: with four names, index -1
 * or 9 gives "-", and an unknown name gives 4.
 */
#include "core/records/choice_list.h"

namespace quarn {

ChoiceList::ChoiceList(std::initializer_list<const char*> names) {
    for (const char* n : names) {
        names_.append(QString::fromUtf8(n));
    }
    names_.append(QStringLiteral("-"));
}

QString ChoiceList::name(int index) const {
    return (index >= 0 && index < names_.size()) ? names_[index] : names_.last();
}

int ChoiceList::index(const QString& name) const {
    const int found = names_.indexOf(name);
    return found >= 0 ? found : noneIndex();
}

}  // namespace quarn
