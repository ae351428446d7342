#pragma once
// The record file writer: element-only XML, one element per line, one indent per
// nesting level, only the five predefined entities escaped.

#include "foundation/serializer.h"

#include <cstdint>

namespace KZ {

class serializer_XML : public serializer {
public:
    explicit serializer_XML(std::ostream* output);

    status comment(const string8& text) override;
    status prolog(const string8& class_name, const string8& version, const string8& date) override;
    status value_string(const string8& name, const string8& value) override;
    status begin_object(const string8& name, const serializable_base* record = nullptr) override;
    status end_object() override;
    status begin_list(const string8& name, const serializable_base* record = nullptr) override;
    status end_list() override;

    // 0: items in lists are not marked; 1: a comment with the index before each;
    // 2: "_" and the index replace the item's name; 3: an index attribute.
    void set_list_numbering(std::int32_t mode) { list_numbering_ = mode; }
    // 0: values are child elements; 1: values become attributes of the open start tag.
    void set_attribute_mode(std::int32_t mode) { attribute_mode_ = mode; }
    void set_indent(const string8& indent) { indent_ = indent; }

    // The five predefined entities, ampersand first; NUL bytes are dropped.
    static string8 escape(const string8& text);

private:
    status open_level(const string8& name, const serializable_base* record, int kind);
    status close_level();
    void close_start_tag();
    void write_indent(int depth);
    // Writes the indent and "<" + tag of an item of the innermost level, with the
    // list numbering applied; returns the tag its end tag must repeat.
    string8 start_item(const string8& name);

    std::int32_t list_numbering_ = 0;
    std::int32_t attribute_mode_ = 0;
    bool start_tag_open_ = false;
    string8 indent_ = "\t";
};

}  // namespace KZ
