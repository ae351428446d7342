/*
 * Loads and stores serializable_base records as XML files, and passes read errors and write
 * failures to optional hooks kept in function-local statics. Reading opens the file in binary and
 * requires the first token to open an object named by the record's tag. It then lets the record
 * deserialize itself and folds reader damage, a bad stream or a wrong root into one file_result.
 * Writing hands replace_file a callback that serializes into the temporary path, and only a fully
 * streamed and closed file counts. Both paths print their progress to standard output.
 */
#include "foundation/serializable.h"

#include "foundation/atomic_file.h"
#include "foundation/deserializer_xml.h"
#include "foundation/fstream8.h"
#include "foundation/serializer_xml.h"

#include <cerrno>
#include <iostream>

namespace KZ {

namespace {

// A function-local static exists on first use, whatever order static objects in other files are
// built in.
read_error_hook& error_hook() {
    static read_error_hook hook;
    return hook;
}

void report_read_errors(const string8& file_name, const deserializer& reader, const file_result& result) {
    // A clean read calls nothing, but a read that succeeded with logged errors is still reported.
    if (reader.error_count() == 0 || !error_hook()) return;
    read_error_report report;
    report.file_name = file_name;
    report.error_count = reader.error_count();
    report.first_code = reader.error_code(0);
    report.first_name = deserializer::error_name(report.first_code);
    report.first_line = reader.error_line(0);
    report.first_text = reader.error_text(0);
    report.result = result;
    error_hook()(report);
}

write_failure_hook& failure_hook() {
    static write_failure_hook hook;
    return hook;
}

void report_write_failure(const file_result& failure, status result) {
    if (failure_hook()) failure_hook()(failure, result);
}

// The system's reason for the step that just failed, or `otherwise`.
string8 system_or(const char* otherwise) {
    return errno != 0 ? system_reason(errno) : string8(otherwise);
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
    return read_file_result() ? status_okay : status_failure;
}

file_result serializable_base::read_file_result() {
    if (file_name_.empty()) return file_result::failed(file_name_, "read", "no file name was given");
    // The reader takes every line-end convention itself, so the file's bytes reach
    // it untranslated.
    errno = 0;
    ifstream8 file(file_name_, std::ios::binary);
    if (!file.good()) {
        const string8 reason = system_or("the file can't be opened");
        std::cout << "Can't open file: " << file_name_ << ": " << reason << std::endl;
        return file_result::failed(file_name_, "read", reason);
    }
    deserializer_XML reader(&file);
    string8 name, value;
    file_result result;
    // Only the first token is checked; a file whose root is not an object named tag_ is never
    // handed to deserialize.
    const bool is_record = reader.next_token(name, value) == token_begin_object && name == tag_;
    if (is_record) {
        const status read = deserialize(reader);
        // What the record took from a file that does not read whole is never the
        // record, whatever its own reading answered.
        if (!reader.damage().empty())
            result = file_result::failed(file_name_, "read", reader.damage());
        else if (!read.is_okay())
            result = file_result::failed(
                file_name_, "read",
                "it does not read as a \"" + tag_ + "\" record (" + deserializer::error_name(read.code()) + ")");
        // A failed deserialize prints its error name with no line end; a read that failed through
        // damage alone prints the failure text.
        if (!read.is_okay())
            std::cout << deserializer::error_name(read.code()) << std::flush;
        else if (!result)
            std::cout << result.text() << std::endl;
    }
    // Checked after deserializing, so a stream that broke mid-read replaces any result set above.
    if (file.bad()) {
        // A folder in place of the file, or an I/O error: whatever was read is not
        // the whole record.
        result = file_result::failed(file_name_, "read", system_or("the file could not be read"));
        std::cout << "Can't open file: " << file_name_ << ": " << result.reason() << std::endl;
    } else if (!is_record) {
        // Logged into the reader so that report_read_errors below counts it; name holds whatever
        // the first token was.
        reader.log_error(Error_UnknownTag, name);
        result = file_result::failed(
            file_name_, "read",
            reader.damage().empty() ? string8("it holds no \"" + tag_ + "\" record") : reader.damage());
        std::cout << "Encountered an unknown tag while deserializing: " << name << std::endl;
    }
    file.close();
    // Runs last so the hook sees the final result, including a bad stream or a wrong root.
    report_read_errors(file_name_, reader, result);
    return result;
}

status serializable_base::write_file() const {
    status result;
    write_reporting(result);
    return result;
}

file_result serializable_base::write_file_result() const {
    status result;
    return write_reporting(result);
}

file_result serializable_base::write_reporting(status& result) const {
    // Starts as failure, so every early return and every failed write reports failure.
    result = status_failure;
    if (file_name_.empty()) return file_result::failed(file_name_, "write", "no file name was given");
    bool opened = false;
    status serialized = status_failure;
    // opened lets the message below tell a file that never opened from one that failed later,
    // since replace_file gives a single result for both.
    const file_result written = replace_file(file_name_, [&](const string8& temporary) {
        text_filebuf file;
        if (file.open(temporary, std::ios::out | std::ios::trunc) == nullptr) return false;
        opened = true;
        std::ostream out(&file);
        {
            serializer_XML writer(&out);
            // The writer is scoped so that it is destroyed before the flush and close.
            serialized = writer.object(tag_, *this);
        }
        out.flush();
        // The record, the stream and the close (the last buffered bytes) must all hold.
        const bool streamed = serialized.is_okay() && out.good();
        // The close is checked on its own because the last buffered bytes are written there; false
        // makes the write fail.
        return file.close() != nullptr && streamed;
    });
    if (written) {
        // A written file implies that serialize was okay, because the callback returns false
        // otherwise.
        result = serialized;
        std::cout << "Wrote \"" << file_name_ << "\"" << std::endl;
        return written;
    }
    if (!opened)
        std::cout << "Can't open file to write object to \"" << file_name_ << "\": " << written.reason() << std::endl;
    else
        std::cout << written.text() << std::endl;
    // The hook always receives result still set to status_failure.
    report_write_failure(written, result);
    return written;
}

status serializable_base::deserialize_if_named(deserializer& in, const string8& expected_name) {
    string8 name, value;
    in.next_token(name, value);
    // The token's value is ignored; the explicit status(status_failure) gives both branches the
    // same type.
    return name == expected_name ? deserialize(in) : status(status_failure);
}

}  // namespace KZ
