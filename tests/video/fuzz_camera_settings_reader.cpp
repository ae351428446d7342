// Feeds arbitrary bytes to the camera settings reader: it must never crash, and
// whatever it read must come back through the writer and the reader unchanged.

#include "foundation/deserializer_xml.h"
#include "foundation/serializer_xml.h"
#include "video/camera_settings_serializer.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Reads one token first and hands the rest to `record.deserialize` only when that token opens an
// object named "CameraSettings"; any other input leaves `record` as it was constructed, and those
// defaults must survive the round trip just as read values do.
void readSettings(std::istream& in, quarn::CameraSettingsSerializer& record) {
    KZ::deserializer_XML reader(&in);
    KZ::string8 name, value;
    if (reader.next_token(name, value) == KZ::token_begin_object && name == "CameraSettings")
        record.deserialize(reader);
}

// Compares camera control numbers 0 to 6 and 19, and video proc amp numbers 0 to 9; if either side
// fails to report one of them, that counts as a mismatch, so the writer and reader together must
// keep every one of these numbers.
bool sameNumbers(const quarn::CameraSettingsSerializer& a, const quarn::CameraSettingsSerializer& b) {
    int va, fa, vb, fb;
    for (int number : {0, 1, 2, 3, 4, 5, 6, 19})
        if (!a.cameraControlValue(number, va, fa) || !b.cameraControlValue(number, vb, fb) || va != vb || fa != fb)
            return false;
    for (int number = 0; number <= 9; ++number)
        if (!a.videoProcAmpValue(number, va, fa) || !b.videoProcAmpValue(number, vb, fb) || va != vb || fa != fb)
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Drops every Qt log message so the fuzzer's output is not flooded by warnings from malformed
    // input.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The length is passed along with the pointer, so zero bytes inside the input are kept rather
    // than ending the string.
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    quarn::CameraSettingsSerializer record;
    readSettings(in, record);

    std::stringstream file;
    {
        // The writer lives only inside this block, so anything it writes when it is destroyed is
        // in `file` before `file` is read back.
        KZ::serializer_XML writer(&file);
        writer.object("CameraSettings", record);
    }
    quarn::CameraSettingsSerializer again;
    readSettings(file, again);
    // Trapping makes the fuzzer record this input as a crash, so a round-trip mismatch is kept and
    // reported like any other failure.
    if (!sameNumbers(record, again)) __builtin_trap();
    return 0;
}
