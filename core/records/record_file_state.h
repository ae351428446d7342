#pragma once
// Whether a record's file may be written: no file yet, a file that reads whole,
// or a file that is there but does not read whole. The last is damage: the
// program keeps it as it is and never writes over it from what it could read.

#include "core/records/record_io.h"
#include "foundation/failure.h"
#include "foundation/serializable.h"

#include <QString>

#include <memory>
#include <utility>

namespace quarn {

class RecordFileState {
public:
    enum Kind { Missing, Whole, Damaged };

    static RecordFileState missing() { return RecordFileState(Missing, {}); }
    static RecordFileState whole() { return RecordFileState(Whole, {}); }
    static RecordFileState damaged(KZ::file_result failure) { return RecordFileState(Damaged, std::move(failure)); }

    Kind kind() const { return kind_; }
    bool isDamaged() const { return kind_ == Damaged; }
    // The read's failure (file, operation, reason); a success unless damaged.
    const KZ::file_result& failure() const { return failure_; }

private:
    RecordFileState(Kind kind, KZ::file_result failure) : kind_(kind), failure_(std::move(failure)) {}

    Kind kind_;
    KZ::file_result failure_;
};

// Reads `record` from its file. A damaged file is logged with its path and the
// reason; the record then holds whatever was read, which nobody may write back.
RecordFileState readRecordFile(KZ::serializable_base& record);

// Reads the file at `path` into a new record of its kind, made from `args`,
// only to learn its state.
template <class Record, class... Args>
RecordFileState checkRecordFile(const QString& path, Args&&... args) {
    auto scratch = std::make_unique<Record>(std::forward<Args>(args)...);
    scratch->set_file_name(toString8(path));
    return readRecordFile(*scratch);
}

}  // namespace quarn
