#pragma once
// The abstract record writer: values, nested objects, lists and multi-line texts,
// without knowing the file format.

#include "foundation/status.h"
#include "foundation/string8.h"
#include "foundation/string_list.h"

#include <cstdint>
#include <ios>
#include <iosfwd>
#include <vector>

namespace KZ {

class serializable_base;

class serializer {
public:
    enum level_kind : int { level_root = 0, level_object = 3, level_list = 5 };

    struct level {
        int depth = 0;  // index in the stack; the root is 0
        string8 name;
        int item_count = 0;  // values and lists written directly inside
        int kind = level_root;
        string_list item_names;
        const serializable_base* owner = nullptr;
        int child_count = 0;  // objects and lists opened directly inside
    };

    explicit serializer(std::ostream* output);
    virtual ~serializer();
    serializer(const serializer&) = delete;
    serializer& operator=(const serializer&) = delete;

    virtual status comment(const string8& text);
    virtual status prolog(const string8& class_name, const string8& version, const string8& date);
    // The number through a printf format (at most 199 characters), then value_string.
    // The decimal point is always ".", whatever the process locale.
    virtual status value_formatted(const string8& name, double value, const char* format);
    // The number through a fresh string stream with `flags` added (for example
    // std::ios::fixed) and `precision` set, locale-free, then value_string.
    virtual status value_real(const string8& name, double value, std::ios_base::fmtflags flags, int precision);
    virtual status value_int(const string8& name, std::int32_t value);
    virtual status value_string(const string8& name, const string8& value) = 0;
    // begin_object, the record's serialize, end_object; returns serialize's status.
    virtual status object(const string8& name, const serializable_base& record);
    // A list `name` of "segment" values, one per LF-separated part (empty parts kept).
    virtual status text(const string8& name, const string8& text);
    virtual status finish();
    virtual status begin_object(const string8& name, const serializable_base* record = nullptr) = 0;
    virtual status end_object() = 0;
    virtual status begin_list(const string8& name, const serializable_base* record = nullptr) = 0;
    virtual status end_list() = 0;
    virtual status set_item_names(const char* const* names);
    virtual status set_item_names(const string_list& names);
    virtual status strings_as_object(const string8& name, const char* const* values);
    virtual status strings_as_object(const string8& name, const string_list& values);
    virtual status strings_as_list(const string8& name, const char* const* values);
    virtual status strings_as_list(const string8& name, const string_list& values);

    // Negative indexes count from the innermost level (-1); out of range gives the
    // innermost level.
    int depth(int index = -1) const;
    const serializable_base* owner(int index = -1) const;
    int item_count() const;

    // The writer status text of a code, empty outside 0 to 5.
    static string8 status_text(int code);

protected:
    const level& level_at(int index) const;
    level& innermost() { return levels_.back(); }
    const level& innermost() const { return levels_.back(); }
    void push_level(const string8& name, int kind, const serializable_base* record);
    // Removes the innermost level; the root is never removed.
    void pop_level();
    // okay, or status_failure when the stream is bad or failed.
    status stream_status() const;

    std::ostream* output_;
    std::vector<level> levels_;
    string8 format_ = "?";
    string8 syntax_;
    string8 encoding_ = "UTF-8";
    string8 class_name_;
    string8 version_;
    string8 date_;
    bool prolog_written_ = false;
    bool finished_ = false;
};

}  // namespace KZ
