// Feeds arbitrary bytes to the pose file reader and analyses whatever capture
// it read, as the pose page does with a loaded capture: the analysis, with its
// pedal-spindle search when the file has no offset, and the text of every pose
// code in both units. None of it may crash, and the
// analysis may not report more frames than a capture can hold.

#include "foundation/deserializer_xml.h"
#include "motion/motion.h"
#include "motion/pose_codes.h"
#include "motion/pose_dynamics.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Reading starts by emptying the frames, so one record serves every run.
    static quarn::Motion* const motion = new quarn::Motion;
    motion->clearFrames();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    KZ::deserializer_XML reader(&in);
    KZ::string8 name, value;
    if (reader.next_token(name, value) != KZ::token_begin_object || name != "Motion") return 0;
    if (!motion->deserialize(reader).is_okay()) return 0;  // the page refuses such a file

    quarn::Motion copy(*motion);
    quarn::poseDynamics analysis;
    const int frames = analysis.Analyze(&copy);
    if (frames < 0 || frames > quarn::Motion::maxFrames) __builtin_trap();
    for (const quarn::PoseCode& entry : quarn::poseCodes()) {
        analysis.textOfParam(entry.code, true, true);
        analysis.textOfParam(entry.code, false, false);
    }
    return 0;
}
