#include "foundation/serializable.h"

#include "foundation/atomic_file.h"
#include "foundation/deserializer_xml.h"
#include "foundation/fstream8.h"
#include "foundation/serializer_xml.h"

#include <iostream>

namespace KZ {

namespace {

read_error_hook& error_hook() {
    static read_error_hook hook;
    return hook;
}

void report_read_errors(const string8& file_name, const deserializer& reader) {
    if (reader.error_count() == 0 || !error_hook()) return;
    read_error_report report;
    report.file_name = file_name;
    report.error_count = reader.error_count();
    report.first_code = reader.error_code(0);
    report.first_name = deserializer::error_name(report.first_code);
    report.first_line = reader.error_line(0);
    report.first_text = reader.error_text(0);
    error_hook()(report);
}

write_failure_hook& failure_hook() {
    static write_failure_hook hook;
    return hook;
}

status report_write_failure(const string8& file_name, status result) {
    if (failure_hook()) failure_hook()(file_name, result);
    return result;
}

}  // namespace

void set_read_error_hook(read_error_hook hook) {
    error_hook() = std::move(hook);
}

void set_write_failure_hook(write_failure_hook hook) {
    failure_hook() = std::move(hook);
}

serializable_base::serializable_base(const string8& tag) : tag_(tag) {}

serializable_base::~serializable_base() = default;

status serializable_base::read_file() {
    if (file_name_.empty()) return status_failure;
    // The reader takes every line-end convention itself, so the file's bytes reach
    // it untranslated.
    ifstream8 file(file_name_, std::ios::binary);
    if (!file.good()) {
        std::cout << "Can't open file: " << file_name_ << std::endl;
        return status_failure;
    }
    deserializer_XML reader(&file);
    string8 name, value;
    status result = status_failure;
    const bool is_record = reader.next_token(name, value) == token_begin_object && name == tag_;
    if (is_record) {
        const status read = deserialize(reader);
        if (read.is_okay())
            result = status_okay;
        else
            std::cout << deserializer::error_name(read.code()) << std::flush;
    }
    if (file.bad()) {
        // A folder in place of the file, or an I/O error: whatever was read is not
        // the whole record.
        result = status_failure;
        std::cout << "Can't open file: " << file_name_ << std::endl;
    } else if (!is_record) {
        reader.log_error(Error_UnknownTag, name);
        std::cout << "Encountered an unknown tag while deserializing: " << name << std::endl;
    }
    file.close();
    report_read_errors(file_name_, reader);
    return result;
}

status serializable_base::write_file() const {
    if (file_name_.empty()) return status_failure;
    bool opened = false;
    status result = status_failure;
    const bool written = replace_file(file_name_, [&](const string8& temporary) {
        text_filebuf file;
        if (file.open(temporary, std::ios::out | std::ios::trunc) == nullptr) return false;
        opened = true;
        std::ostream out(&file);
        {
            serializer_XML writer(&out);
            result = writer.object(tag_, *this);
        }
        out.flush();
        // The record, the stream and the close (the last buffered bytes) must all hold.
        const bool streamed = result.is_okay() && out.good();
        return file.close() != nullptr && streamed;
    });
    if (!opened) {
        std::cout << "Can't open file to write object to" << std::endl;
        return report_write_failure(file_name_, status_failure);
    }
    if (!written) result = status_failure;
    std::cout << (written ? "Wrote site file with status" : "Failed to write site file with status") << std::endl;
    return written ? result : report_write_failure(file_name_, result);
}

status serializable_base::deserialize_if_named(deserializer& in, const string8& expected_name) {
    string8 name, value;
    in.next_token(name, value);
    return name == expected_name ? deserialize(in) : status(status_failure);
}

}  // namespace KZ
