/*
 * Base writer that keeps the stack of levels which format-specific subclasses push and pop as
 * objects and lists open and close; the root level at index 0 is never removed. Numbers are
 * formatted locale-independently and then passed to value_string. Multi-line text becomes a list
 * of segments after invalid UTF-8 is replaced. String lists become either an object keyed by the
 * item names set earlier on the innermost level, or a list of unnamed items. Here comment, prolog
 * and finish only record state for subclasses.
 */
#include "foundation/serializer.h"

#include "foundation/serializable.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>

namespace KZ {

namespace {

// Re-encodes `text` so that every invalid sequence becomes U+FFFD.
string8 as_valid_utf8(const string8& text) {
    string8 clean;
    clean.reserve(text.size());
    const char* end = text.data() + text.size();
    for (const char* p = text.data(); p < end;) {
        clean.append_code_point(static_cast<std::int32_t>(utf8_decode(p)));
        // Advancing by the sequence length, capped at the bytes left, keeps a sequence cut short
        // at the end from stepping past end.
        p += std::min<std::ptrdiff_t>(utf8_sequence_length(p), end - p);
    }
    return clean;
}

}  // namespace

serializer::serializer(std::ostream* output) : output_(output) {
    levels_.reserve(8);
    levels_.push_back(level{});
}

serializer::~serializer() = default;

status serializer::comment(const string8&) {
    return status_okay;
}

status serializer::prolog(const string8& class_name, const string8& version, const string8& date) {
    class_name_ = class_name;
    version_ = version;
    date_ = date;
    prolog_written_ = true;
    return status_okay;
}

status serializer::value_formatted(const string8& name, double value, const char* format) {
    char buffer[200];
    const int written = std::snprintf(buffer, sizeof buffer, format, value);
    // snprintf returns the length it wanted, which may exceed the buffer, so a 250-character
    // result keeps its first 199; a negative return gives an empty text.
    string8 text(buffer, written < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(written), sizeof buffer - 1));
    // printf follows the process locale; files always use ".".
    const char* point = std::localeconv()->decimal_point;
    // Replaces every occurrence; under a locale whose point is ",", "3,14" becomes "3.14".
    if (point != nullptr && std::string(point) != ".") {
        for (std::size_t at = text.std::string::find(point); at != std::string::npos;
             at = text.std::string::find(point, at + 1))
            text.replace(at, std::char_traits<char>::length(point), ".");
    }
    return value_string(name, text);
}

status serializer::value_real(const string8& name, double value, std::ios_base::fmtflags flags, int precision) {
    std::ostringstream text;
    // The classic locale keeps "." whatever the global locale is.
    text.imbue(std::locale::classic());
    text.setf(flags);
    text.precision(precision);
    text << value;
    return value_string(name, text.str());
}

status serializer::value_int(const string8& name, std::int32_t value) {
    return value_string(name, std::to_string(value));
}

status serializer::object(const string8& name, const serializable_base& record) {
    // The statuses of begin_object and end_object are dropped; only serialize's result is
    // returned.
    begin_object(name, &record);
    const status result = record.serialize(*this);
    end_object();
    return result;
}

status serializer::text(const string8& name, const string8& text) {
    begin_list(name, nullptr);
    const string8 clean = as_valid_utf8(text);
    status result = status_okay;
    std::size_t start = 0;
    for (;;) {
        // "a\n\nb" gives the segments "a", "", "b", and a trailing LF gives a final empty segment.
        const std::size_t line_end = clean.std::string::find('\n', start);
        const std::size_t stop = line_end == std::string::npos ? clean.size() : line_end;
        result = value_string("segment", clean.substr(start, stop - start));
        if (!result.is_okay()) return result;  // the list stays open, as the caller stops here
        if (line_end == std::string::npos) break;
        start = line_end + 1;
    }
    end_list();
    return result;
}

status serializer::finish() {
    finished_ = true;
    return status_okay;
}

status serializer::set_item_names(const char* const* names) {
    innermost().item_names.assign(names);
    return status_okay;
}

status serializer::set_item_names(const string_list& names) {
    innermost().item_names.assign(names);
    return status_okay;
}

status serializer::strings_as_object(const string8& name, const char* const* values) {
    return strings_as_object(name, string_list(values));
}

status serializer::strings_as_object(const string8& name, const string_list& values) {
    // Copied before begin_object pushes a new level, since the names belong to the enclosing
    // level; values beyond the number of names are not written.
    const string_list names = innermost().item_names;
    begin_object(name, nullptr);
    for (std::size_t i = 0; i < values.size() && i < names.size(); ++i) value_string(names[i], values[i]);
    end_object();
    return status_okay;
}

status serializer::strings_as_list(const string8& name, const char* const* values) {
    return strings_as_list(name, string_list(values));
}

status serializer::strings_as_list(const string8& name, const string_list& values) {
    begin_list(name, nullptr);
    // Each item has an empty name; the XML writer writes it as "_".
    for (const string8& value : values) value_string("", value);
    end_list();
    return status_okay;
}

const serializer::level& serializer::level_at(int index) const {
    const int count = static_cast<int>(levels_.size());
    // With 3 levels, -1 gives index 2 and -3 gives index 0, while -4 and 3 fall back to the
    // innermost level.
    const int at = index < 0 ? count + index : index;
    return at >= 0 && at < count ? levels_[static_cast<std::size_t>(at)] : levels_.back();
}

int serializer::depth(int index) const {
    return level_at(index).depth;
}

const serializable_base* serializer::owner(int index) const {
    return level_at(index).owner;
}

int serializer::item_count() const {
    return innermost().item_count;
}

string8 serializer::status_text(int code) {
    static const char* const texts[] = {
        "okay",
        "prolog could not be written",
        "internal error",
        "the file does not exist or is not open",
        "the name is incorrect",
        "the prolog cannot be output",
    };
    return code >= 0 && code < static_cast<int>(std::size(texts)) ? texts[code] : "";
}

void serializer::push_level(const string8& name, int kind, const serializable_base* record) {
    level next;
    // The depth equals the index the level will have, so the root is 0 and each nesting adds 1.
    next.depth = static_cast<int>(levels_.size());
    next.name = name;
    next.kind = kind;
    // A level without its own record inherits the enclosing owner, so owner() gives the nearest
    // record.
    next.owner = record != nullptr ? record : innermost().owner;
    levels_.push_back(std::move(next));
}

void serializer::pop_level() {
    // Keeping the root lets innermost() always reach an element.
    if (levels_.size() > 1) levels_.pop_back();
}

status serializer::stream_status() const {
    return output_ != nullptr && !output_->fail() ? status_okay : status_failure;
}

}  // namespace KZ
