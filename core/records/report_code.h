#pragma once
// The report codes of one activity in one table, its catalogue: each code with
// the title, description and unit under which the activity's table shows it,
// and where its value comes from. The activity's measurement table, its value
// texts and the report writers all read the same entry, so a code is written
// down once. A code that only the reports use has no title.

#include <QCoreApplication>
#include <QString>

#include <cstddef>

namespace quarn {

template <class Value>
struct ReportCode {
    int code;
    // Translation source texts in the catalogue's translation context.
    const char* title;        // nullptr for a code that only the reports use
    const char* description;  // "" when there is none
    int unit;                 // the UnitType the value is shown in
    Value value;              // how the activity's data gives the value

    bool isListed() const { return title != nullptr; }
};

template <class Value>
class ReportCodeCatalogue {
public:
    using Code = ReportCode<Value>;

    template <std::size_t N>
    ReportCodeCatalogue(const char* translationContext, const Code (&codes)[N])
        : context_(translationContext), first_(codes), count_(N) {}

    // In the catalogue's order: the listed codes in the order the activity's
    // table shows them, then the codes only the reports use.
    const Code* begin() const { return first_; }
    const Code* end() const { return first_ + count_; }
    std::size_t size() const { return count_; }

    // The entry of `code`; nullptr when the activity does not answer it.
    const Code* find(int code) const {
        for (const Code& entry : *this)
            if (entry.code == code) return &entry;
        return nullptr;
    }

    QString title(const Code& entry) const {
        return entry.title != nullptr ? QCoreApplication::translate(context_, entry.title) : QString();
    }
    QString description(const Code& entry) const {
        return entry.description != nullptr && *entry.description != '\0'
                   ? QCoreApplication::translate(context_, entry.description)
                   : QString();
    }

private:
    const char* context_;
    const Code* first_;
    std::size_t count_;
};

}  // namespace quarn
