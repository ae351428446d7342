#pragma once
// Shared by the record tests: fresh folders per test, a record context pinned
// to a fixed time, and helpers that write and read records through real files.

#include "core/records/record_context.h"
#include "foundation/serializable.h"
#include "tests/foundation/scratch_files.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

#include <clocale>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace quarn::test {

// The lines of a record file as the program writes them: CR LF after each.
inline std::string crlfLines(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* line : lines) {
        out += line;
        out += "\r\n";
    }
    return out;
}

// A report code and the text a record answers for it.
struct CodeText {
    int code;
    QString text;
};

// Checks the answer to each code; `answer` gives the record's text for a code.
template <typename Cases, typename Answer>
void expectCodeTexts(const Cases& cases, Answer answer) {
    for (const CodeText& c : cases) {
        EXPECT_EQ(answer(c.code), c.text) << c.code;
    }
}

class RecordTest : public ScratchFileTest {
protected:
    void SetUp() override {
        ScratchFileTest::SetUp();
        std::filesystem::create_directories(scratch());
        RecordContext context;
        context.currentOperator = [this] { return loggedIn; };
        context.activeSession = [this] { return active; };
        context.appDataFolder = [this] { return QString::fromStdString(scratch().string() + "/"); };
        context.currentDateTime = [this] { return now; };
        setRecordContext(context);
    }
    void TearDown() override {
        setRecordContext({});
        ScratchFileTest::TearDown();
    }

    std::string fileBytes(const std::string& name) const { return stored(path(name)); }
    void putFile(const std::string& name, const std::string& bytes) const { store(path(name), bytes); }

    // Writes the record into the scratch folder and gives the file's bytes.
    std::string written(KZ::serializable_base& record, const std::string& name = "record.xml") {
        record.set_file_name(path(name));
        EXPECT_TRUE(record.write_file().is_okay());
        return fileBytes(name);
    }

    // Puts the bytes into a file and reads the record from it.
    KZ::status readFrom(KZ::serializable_base& record, const std::string& bytes,
                        const std::string& name = "input.xml") {
        putFile(name, bytes);
        record.set_file_name(path(name));
        return record.read_file();
    }

    QDateTime now{QDate(2016, 6, 15), QTime(9, 30, 0)};
    UserOperator* loggedIn = nullptr;
    Session* active = nullptr;
};

// Runs a block under a decimal-comma locale, restoring the previous one.
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        available_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    bool available() const { return available_; }

private:
    std::string previous_;
    bool available_ = false;
};

}  // namespace quarn::test
