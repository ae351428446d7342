#include "foundation/serializable.h"

#include "foundation/deserializer_xml.h"
#include "foundation/fstream8.h"
#include "foundation/serializer_xml.h"

#include <cstdio>
#include <iostream>
#include <random>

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

// A name beside `path` that no other writer picks: the record's own name, a random
// part and ".tmp", so a leftover from a crash never passes for a record.
string8 temporary_name(const string8& path) {
    thread_local std::mt19937_64 random{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%016llx.tmp", static_cast<unsigned long long>(random()));
    return path + suffix;
}

constexpr std::size_t temporary_digits = 16;
constexpr char temporary_ending[] = ".tmp";
static_assert(1 + temporary_digits + sizeof(temporary_ending) - 1 == temporary_name_extra_bytes);

string8 folder_of(const string8& path) {
    const std::size_t slash = path.std::string::rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? string8("/") : path.substr(0, slash);
}

}  // namespace

bool is_temporary_record_file(const string8& record_path) {
    const std::string& path = record_path;
    const std::size_t ending = sizeof(temporary_ending) - 1;
    const std::size_t tail = 1 + temporary_digits + ending;
    if (path.size() <= tail) return false;
    const std::size_t dot = path.size() - tail;
    if (path[dot] != '.' || path.compare(path.size() - ending, ending, temporary_ending) != 0) return false;
    for (std::size_t i = dot + 1; i < dot + 1 + temporary_digits; ++i) {
        const char c = path[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return path[dot - 1] != '/';
}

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
    ifstream8 file(file_name_);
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
    const string8 temporary = temporary_name(file_name_);
    text_filebuf file;
    if (!create_private_file(temporary) || file.open(temporary, std::ios::out | std::ios::trunc) == nullptr) {
        std::remove(temporary.c_str());
        std::cout << "Can't open file to write object to" << std::endl;
        return report_write_failure(file_name_, status_failure);
    }
    std::ostream out(&file);
    status result;
    {
        serializer_XML writer(&out);
        result = writer.object(tag_, *this);
    }
    out.flush();
    // Every step must hold before the old file is replaced: the record, the stream,
    // the close (the last buffered bytes), the disk and the rename.
    bool written = result.is_okay() && out.good();
    written = file.close() != nullptr && written;
    written = written && sync_to_disk(temporary) && std::rename(temporary.c_str(), file_name_.c_str()) == 0;
    if (written) {
        sync_to_disk(folder_of(file_name_));  // makes the rename itself durable
    } else {
        std::remove(temporary.c_str());
        result = status_failure;
    }
    std::cout << (written ? "Wrote site file with status" : "Failed to write site file with status") << std::endl;
    return written ? result : report_write_failure(file_name_, result);
}

status serializable_base::deserialize_if_named(deserializer& in, const string8& expected_name) {
    string8 name, value;
    in.next_token(name, value);
    return name == expected_name ? deserialize(in) : status(status_failure);
}

}  // namespace KZ
