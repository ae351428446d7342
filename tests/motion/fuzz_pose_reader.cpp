// Feeds arbitrary bytes to the pose file reader: it must never crash, keep the
// ring's counters true to its frames, and whatever it read must come back through
// the writer and the reader with the same frames.

#include "foundation/deserializer_xml.h"
#include "foundation/serializer_xml.h"
#include "motion/motion.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Reads into `motion`; reading starts by emptying its frames, so the two records
// below serve every run (a capture is large, and making one per run is slow).
void readPose(std::istream& in, quarn::Motion& motion) {
    motion.clearFrames();
    KZ::deserializer_XML reader(&in);
    KZ::string8 name, value;
    if (reader.next_token(name, value) == KZ::token_begin_object && name == "Motion") motion.deserialize(reader);
}

struct Counts {
    int frames;
    int all;
    int seen[quarn::harnessMarkerCount];
};

Counts countsOf(const quarn::Motion& motion) {
    Counts c{motion.frameCount(), motion.allMarkersSeenCount(), {}};
    for (int m = 0; m < quarn::harnessMarkerCount; ++m) c.seen[m] = motion.seenMarkerCount(m);
    return c;
}

bool sameCounts(const Counts& a, const Counts& b) {
    if (a.frames != b.frames || a.all != b.all) return false;
    for (int m = 0; m < quarn::harnessMarkerCount; ++m)
        if (a.seen[m] != b.seen[m]) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quarn::Motion* const motion = new quarn::Motion;
    static quarn::Motion* const again = new quarn::Motion;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    readPose(in, *motion);
    const Counts read = countsOf(*motion);
    if (read.frames < 0 || read.frames > quarn::Motion::maxFrames) __builtin_trap();
    motion->recountSeenMarkers();
    if (!sameCounts(read, countsOf(*motion))) __builtin_trap();

    std::stringstream file;
    {
        KZ::serializer_XML writer(&file);
        writer.object("Motion", *motion);
    }
    readPose(file, *again);
    if (!sameCounts(read, countsOf(*again))) __builtin_trap();
    return 0;
}
