#pragma once
// Page elements as XML text for the assessment tests: written through the real
// record writer and read back through the real reader.

#include "foundation/deserializer_xml.h"
#include "foundation/serializer_xml.h"

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace quarn::test {

using NamedValues = std::vector<std::pair<std::string, std::string>>;

template <typename Write>
std::string writtenXml(Write write) {
    std::ostringstream text;
    KZ::serializer_XML out(&text);
    write(out);
    return text.str();
}

// Every value of `xml` with its name, in order, and the name of each element
// that holds one (so a test sees which element they landed in).
inline NamedValues valuesOf(const std::string& xml, std::vector<std::string>* elements = nullptr) {
    std::istringstream text(xml);
    KZ::deserializer_XML in(&text);
    NamedValues values;
    KZ::string8 name, value;
    for (int kind; (kind = in.next_token(name, value)) != KZ::token_end && kind != KZ::token_error;) {
        if (kind != KZ::token_value) continue;
        values.emplace_back(name, value);
        if (elements) elements->push_back(in.level_name());
    }
    return values;
}

// Reads `xml` up to its first element's begin and hands the reader on, as the
// assessment file hands each page its element.
template <typename Read>
KZ::status readFirstElement(const std::string& xml, Read read) {
    std::istringstream text(xml);
    KZ::deserializer_XML in(&text);
    KZ::string8 name, value;
    for (int kind; (kind = in.next_token(name, value)) != KZ::token_begin_object;)
        if (kind == KZ::token_end || kind == KZ::token_error) return KZ::status_failure;
    return read(in);
}

}  // namespace quarn::test
