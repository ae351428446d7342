// What reading a record's file tells its writers: no file, a whole file, or a
// damaged one, named with the reason and logged.

#include "core/records/record_file_state.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "core/records/user_operator.h"
#include "tests/core/records/record_test_support.h"
#include "tests/support/damaged_files.h"
#include "tests/support/log_capture.h"

namespace quarn::test {
namespace {

// Fixture that walks one record type through its three file states: whole, damaged and missing.
class RecordFileStateTest : public RecordTest {
protected:
    template <class Record>
    void expectStates(Record& whole, const std::string& name);
};

// Writes the record whole, overwrites its file with each damaged form from damagedForms, then
// deletes it. Each damaged read must name the path and a non-empty reason, log the path with "kept
// as it is", and leave the bytes on disk untouched.
template <class Record>
void RecordFileStateTest::expectStates(Record& whole, const std::string& name) {
    RecordFileStateTest& test = *this;
    // The trace names the record, and the inner trace names the damaged form, in any failure
    // message.
    SCOPED_TRACE(name);
    const std::string bytes = test.written(whole, name);
    const QString path = QString::fromStdString(test.path(name));
    // The path is built from the same name the record was just written under, so checkRecordFile
    // looks at that file.
    EXPECT_EQ(checkRecordFile<Record>(path).kind(), RecordFileState::Whole);

    for (const DamagedForm& form : damagedForms(QByteArray::fromStdString(bytes))) {
        SCOPED_TRACE(form.name);
        test.putFile(name, form.bytes.toStdString());
        // A new capture for each form means the log check sees only lines from this one read.
        LogCapture log;
        const RecordFileState state = checkRecordFile<Record>(path);
        EXPECT_TRUE(state.isDamaged());
        EXPECT_EQ(toQString(state.failure().file()), path);
        EXPECT_FALSE(state.failure().reason().empty());
        EXPECT_TRUE(log.hasLineWith({path, QStringLiteral("kept as it is")}));
        EXPECT_EQ(test.fileBytes(name), form.bytes.toStdString()) << "a look changes nothing";
    }

    std::filesystem::remove(test.path(name));
    EXPECT_EQ(checkRecordFile<Record>(path).kind(), RecordFileState::Missing);
}

// An operator file and the site file, with different names and contents, go through the same
// checks.
TEST_F(RecordFileStateTest, AFileIsMissingWholeOrDamaged) {
    UserOperator op;
    op.email = QStringLiteral("kim@studio");
    expectStates(op, "1.operator");
    site s;
    s.name = QStringLiteral("Studio");
    expectStates(s, "Site2014.XML");
}

// A Session made with null frame and client is read through readRecordFile and reports Missing.
TEST_F(RecordFileStateTest, ARecordWithoutAFileHasNothingToKeep) {
    Session session(nullptr, nullptr);
    EXPECT_EQ(readRecordFile(session).kind(), RecordFileState::Missing);
}

}  // namespace
}  // namespace quarn::test
