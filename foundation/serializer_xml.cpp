/*
 * Writes XML by streaming each element as soon as it opens, and uses the level stack of serializer
 * for depth, counts and names. In attribute mode the start tag of an object or list is left open,
 * so following values become attributes. The tag stays open until a child element, a comment or
 * the close forces the ">". start_tag_open_ is that shared state, so close_start_tag runs before
 * anything else is written inside a level.
 */
#include "foundation/serializer_xml.h"

#include <ostream>
#include <string>

namespace KZ {

serializer_XML::serializer_XML(std::ostream* output) : serializer(output) {
    format_ = "XML";
    syntax_ = "1.0";
}

string8 serializer_XML::escape(const string8& text) {
    string8 out;
    out.reserve(text.size());
    // Works byte by byte; the bytes of multi-byte UTF-8 sequences are never these ASCII
    // characters, so those sequences pass unchanged.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\'':
                out += "&apos;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\0':
                break;  // a NUL would end the value for many readers
            default:
                out.push_back(c);
        }
    }
    return out;
}

void serializer_XML::write_indent(int depth) {
    for (int i = 0; i < depth; ++i) *output_ << indent_;
}

void serializer_XML::close_start_tag() {
    if (!start_tag_open_) return;
    start_tag_open_ = false;
    // The ">" goes on its own line, indented to the depth of the level whose tag it ends.
    write_indent(innermost().depth);
    *output_ << ">\n";
}

string8 serializer_XML::start_item(const string8& name) {
    const level& parent = innermost();
    const bool in_list = parent.kind == level_list;
    // Uses the parent's item_count before it is incremented, so the first item is numbered 0, and
    // in mode 2 the items are named "_0", "_1" and so on.
    if (in_list && list_numbering_ == 1) {
        write_indent(parent.depth);
        *output_ << "<!-- " << parent.item_count << " -->\n";
    }
    string8 tag = name.empty() ? string8("_") : name;
    if (in_list && list_numbering_ == 2) tag = "_" + std::to_string(parent.item_count);
    write_indent(parent.depth);
    *output_ << '<' << tag;
    if (in_list && list_numbering_ == 3) *output_ << " index=\"" << parent.item_count << "\" ";
    return tag;
}

status serializer_XML::value_string(const string8& name, const string8& value) {
    if (output_ == nullptr) return status_failure;
    level& parent = innermost();
    // A value becomes an attribute only while the start tag is still open and no child element has
    // been opened; otherwise it becomes its own element.
    if (attribute_mode_ == 1 && start_tag_open_ && parent.child_count == 0) {
        write_indent(parent.depth);
        *output_ << (name.empty() ? string8("_") : name) << "=\"" << escape(value) << "\"\n";
    } else {
        close_start_tag();
        const string8 tag = start_item(name);
        *output_ << '>' << escape(value) << "</" << tag << ">\n";
    }
    // Counted in both branches, so numbering continues across attributes and elements.
    ++parent.item_count;
    return stream_status();
}

status serializer_XML::open_level(const string8& name, const serializable_base* record, int kind) {
    if (output_ == nullptr) return status_failure;
    close_start_tag();
    level& parent = innermost();
    ++parent.child_count;
    const string8 tag = start_item(name);
    // A list counts as an item of its parent, while an object counts only as a child.
    if (kind == level_list) ++parent.item_count;
    if (attribute_mode_ == 1)
        *output_ << '\n';
    else
        *output_ << ">\n";
    if (!stream_status().is_okay()) return status_failure;
    // Set after the start tag is written, so only values written next are attributes.
    start_tag_open_ = attribute_mode_ == 1;
    push_level(tag, kind, record);
    return status_okay;
}

status serializer_XML::close_level() {
    if (output_ == nullptr) return status_failure;
    close_start_tag();
    // The level's own start tag was written at its parent's depth, which is depth − 1, so the end
    // tag uses the same indent.
    write_indent(innermost().depth - 1);
    *output_ << "</" << innermost().name << ">\n";
    if (!stream_status().is_okay()) return status_failure;
    // Popped only after a good write, so a failed close keeps the level open.
    pop_level();
    return status_okay;
}

status serializer_XML::begin_object(const string8& name, const serializable_base* record) {
    return open_level(name, record, level_object);
}

status serializer_XML::begin_list(const string8& name, const serializable_base* record) {
    return open_level(name, record, level_list);
}

status serializer_XML::end_object() {
    return close_level();
}

status serializer_XML::end_list() {
    return close_level();
}

status serializer_XML::comment(const string8& text) {
    if (output_ == nullptr) return status_failure;
    close_start_tag();
    write_indent(innermost().depth);
    *output_ << "<!-- " << escape(text) << " -->\n";
    return stream_status();
}

status serializer_XML::prolog(const string8& class_name, const string8& version, const string8& date) {
    class_name_ = class_name;
    version_ = version;
    date_ = date;
    if (prolog_written_) return status_okay;
    const level& root = levels_.front();
    // Once a value has been written at the root, this returns warning | 1, and code 1 is "prolog
    // could not be written".
    if (levels_.size() > 1 || root.item_count > 0 || root.child_count > 0)
        return status_warning | 1;  // output began: too late for a declaration
    if (output_ == nullptr) return status_failure;
    *output_ << "<?xml version=\"" << syntax_ << "\" ?>\n";
    if (!stream_status().is_okay()) return status_failure;
    prolog_written_ = true;
    return status_okay;
}

}  // namespace KZ
