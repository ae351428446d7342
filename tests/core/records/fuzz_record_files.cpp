// Feeds arbitrary bytes to every record kind as if read from its file, then
// writes the record again: neither step may crash, whatever the file holds.

#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/measurement_group.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"
#include "foundation/deserializer_xml.h"
#include "foundation/serializer_xml.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Parses only when the first token opens an object, so input that starts any other way leaves the
// record at its defaults. Writing runs either way, so the writer also sees whatever state reading
// left.
void readAndWrite(const std::string& bytes, KZ::serializable_base& record) {
    std::istringstream in(bytes);
    KZ::deserializer_XML reader(&in);
    KZ::string8 name, value;
    if (reader.next_token(name, value) == KZ::token_begin_object) {
        record.deserialize(reader);
    }
    std::ostringstream out;
    KZ::serializer_XML writer(&out);
    writer.object(record.tag(), record);
}

}  // namespace

// Every record kind reads the same bytes. Records built on others are given the client and frame
// that have already read them, so their lookups see fuzzed data too. The textOfParam calls and the
// site size accessors then compute values from that state, and their results are thrown away.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    quarn::UserClient client;
    readAndWrite(bytes, client);
    for (int code : {104, 106, 107}) {
        client.textOfParam(code);
    }
    quarn::UserOperator op;
    readAndWrite(bytes, op);
    quarn::BikeFrame frame(&client);
    readAndWrite(bytes, frame);
    quarn::Session session(&frame, &client);
    readAndWrite(bytes, session);
    quarn::site site;
    readAndWrite(bytes, site);
    site.c920Width();
    site.otherWebcamHeight();
    quarn::MeasurementGroup group;
    readAndWrite(bytes, group);
    quarn::ActivityKroData kro(&frame);
    readAndWrite(bytes, kro);
    for (int code : {71000, 71001, 71002, 71008, 73001, 300}) {
        kro.textOfParam(code, true, true);
    }
    return 0;
}
