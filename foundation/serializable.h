#pragma once
// The base of every stored record and its two file operations.
//
// Records implement serialize and deserialize only; opening files, checking the root
// element, writing atomically and reporting to standard output happen here, the same
// way for every record kind.

#include "foundation/atomic_file.h"
#include "foundation/failure.h"
#include "foundation/status.h"
#include "foundation/string8.h"

#include <functional>

namespace KZ {

class serializer;
class deserializer;

class serializable_base {
public:
    explicit serializable_base(const string8& tag);
    serializable_base(const serializable_base&) = default;
    serializable_base& operator=(const serializable_base&) = default;
    virtual ~serializable_base();

    // Writes the record's fields (its root element is written by the caller).
    virtual status serialize(serializer& out) const = 0;
    // Reads the record's fields until the end of its own element.
    virtual status deserialize(deserializer& in) = 0;

    const string8& file_name() const { return file_name_; }
    void set_file_name(const string8& path) { file_name_ = path; }
    const string8& tag() const { return tag_; }

    // Loads the record from its file. Exactly status_okay or status_failure. A file
    // that does not read whole (cut short, nested too deep) is a failure, whatever
    // the record took from it.
    status read_file();
    // The same read, giving the file and the reason when it fails: the system's
    // (the file can't be opened or read) or the reader's (where the file is cut).
    file_result read_file_result();
    // Stores the record into its file: written to a temporary file in the same folder
    // and renamed over the old one only when everything was written, so a failure
    // leaves the previous file as it was. Records hold personal data and password
    // hashes, so the temporary file, and with it the record's file, is readable and
    // writable by its owner alone from the moment it exists. Returns serialize's
    // status, or status_failure when the file could not be written.
    status write_file() const;
    // The same write, giving the file and the reason when it fails.
    file_result write_file_result() const;

    // Reads one token; when its name is `expected_name` deserializes, else fails.
    status deserialize_if_named(deserializer& in, const string8& expected_name);

private:
    // The write, its status into `result`.
    file_result write_reporting(status& result) const;

    string8 file_name_;
    string8 tag_;
};

// What read_file hands on when the reader logged errors during a read (also a read
// that succeeded): the file, the number of errors, the first one and the read's
// outcome.
struct read_error_report {
    string8 file_name;
    int error_count = 0;
    int first_code = 0;
    string8 first_name;  // the error name of first_code
    int first_line = 0;
    string8 first_text;
    file_result result;
};

// The application installs this once at start-up to send the reports to its log;
// without a hook they are dropped. An empty function removes the hook.
using read_error_hook = std::function<void(const read_error_report&)>;
void set_read_error_hook(read_error_hook hook);

// Told about every write_file that failed: the failure (the record file's path and
// the reason) and the status. Installed once at start-up like the read-error hook;
// an empty function removes it.
using write_failure_hook = std::function<void(const file_result& failure, status result)>;
void set_write_failure_hook(write_failure_hook hook);

}  // namespace KZ
