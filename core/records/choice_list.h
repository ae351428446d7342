#pragma once
// A fixed list of display names closed by the entry "-", as the records store
// their choices (gender, riding style, flexibility, bike class): the file holds
// the name, memory holds the index.

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace quarn {

class ChoiceList {
public:
    // The names in index order; "-" is appended as the closing entry.
    ChoiceList(std::initializer_list<const char*> names);

    // The name at an index; an index outside the list gives "-".
    QString name(int index) const;
    // The index of a name by exact, case-sensitive comparison; a name not in
    // the list gives the index of "-".
    int index(const QString& name) const;
    // The index of the closing "-".
    int noneIndex() const { return names_.size() - 1; }

private:
    QStringList names_;
};

}  // namespace quarn
