#pragma once
// A small record used by the record-file tests: a name, a count, a nested object
// and a multi-line text, read back by the usual token loop of a record.

#include "foundation/deserializer.h"
#include "foundation/serializable.h"
#include "foundation/serializer.h"

namespace quarn::test {

class SampleRecord : public KZ::serializable_base {
public:
    SampleRecord() : KZ::serializable_base("record") {}

    KZ::string8 name;
    std::int32_t count = 0;
    KZ::string8 x;
    KZ::string8 notes;
    bool has_notes = true;
    // When not pending, serialize stops after the name and returns it, and
    // deserialize returns it right away.
    KZ::status forced_result = KZ::status_pending;

    KZ::status serialize(KZ::serializer& out) const override {
        KZ::status s = out.value_string("name", name);
        if (!forced_result.is_pending()) return forced_result;
        if (s.is_okay()) s = out.value_int("count", count);
        if (s.is_okay()) s = out.begin_object("child");
        if (s.is_okay()) s = out.value_string("x", x);
        if (s.is_okay()) s = out.end_object();
        if (s.is_okay() && has_notes) s = out.text("notes", notes);
        return s;
    }

    KZ::status deserialize(KZ::deserializer& in) override {
        if (!forced_result.is_pending()) return forced_result;
        const int own_depth = in.depth();
        bool first_segment = true;
        notes.clear();
        KZ::string8 token, value;
        for (;;) {
            switch (in.next_token(token, value)) {
                case KZ::token_value:
                    if (token == "name")
                        name = value;
                    else if (token == "count")
                        count = std::stoi(value);
                    else if (token == "x")
                        x = value;
                    else if (token == "segment" && in.level_name() == "notes") {
                        if (!first_segment) notes += "\n";
                        notes += value;
                        first_segment = false;
                    }
                    break;
                case KZ::token_end:
                    return KZ::status_okay;
                case KZ::token_end_object:
                case KZ::token_end_list:
                    if (own_depth == in.depth() + 1) return KZ::status_okay;
                    if (in.depth() < own_depth - 1) return KZ::status_failure | 6;
                    break;
                case KZ::token_error:
                    return KZ::status_failure | 7;
                default:
                    break;
            }
        }
    }
};

}  // namespace quarn::test
