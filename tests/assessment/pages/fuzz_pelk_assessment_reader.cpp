// Feeds arbitrary bytes as a session's "pelk.assessment" to one assessment tab,
// built once offscreen: it must never crash, and whatever the pages took must
// come back through the file unchanged: the file as the reports read it answers
// every report code as the tab does, and writes the same bytes again.

#include "assessment/pages/activity_assessment_widget_pelk.h"
#include "assessment/pelk_assessment.h"
#include "foundation/deserializer_xml.h"
#include "foundation/serializer_xml.h"

#include <QApplication>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace {

QApplication* application = nullptr;
quarn::ActivityAssessmentWidgetPelk* activity = nullptr;

// Reads `in` as the program reads the file: the root element, then the record.
template <typename Record>
void readInto(Record& record, std::istream& in) {
    KZ::deserializer_XML reader(&in);
    KZ::string8 name, value;
    if (reader.next_token(name, value) == KZ::token_begin_object && name == "Assessment") record.deserialize(reader);
}

template <typename Record>
std::string written(const Record& record) {
    std::stringstream file;
    {
        KZ::serializer_XML writer(&file);
        writer.object("Assessment", record);
    }
    return file.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    application = new QApplication(*argc, *argv);
    activity = new quarn::ActivityAssessmentWidgetPelk;  // no session: nothing is written
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    readInto(*activity, in);

    const std::string file = written(*activity);
    quarn::PelkAssessmentRecord record;
    std::istringstream stored(file);
    readInto(record, stored);
    for (int code = 80999; code <= 81320; ++code) {
        if (record.textOfParam(code) != activity->textOfParam(code, 1, 1)) __builtin_trap();
    }
    if (written(record) != file) __builtin_trap();
    return 0;
}
