// Feeds arbitrary bytes to the Kro activity reader with the bike geometry
// installed, then asks for everything a loaded file reaches: the geometry
// derived from its points, every measurement's text in both units, the
// measurement table of each frame class with its value texts, and the fit rig's
// columns. None of it may crash, whatever the points are.

#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/user_client.h"
#include "digitizing/bike_fit_codes.h"
#include "digitizing/bike_geometry.h"
#include "digitizing/bike_measurement_table.h"
#include "digitizing/fit_rig_columns.h"
#include "foundation/deserializer_xml.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    quarn::installBikeGeometryMaker();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static quarn::UserClient* const client = new quarn::UserClient;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    quarn::BikeFrame frame(client);
    quarn::ActivityKroData kro(&frame);
    KZ::deserializer_XML reader(&in);
    KZ::string8 name, value;
    if (reader.next_token(name, value) == KZ::token_begin_object) kro.deserialize(reader);

    kro.geometry().DeriveGeometryFromData(kro.bikePoints);
    for (const quarn::BikeFitCode& entry : quarn::bikeFitCodes()) {
        kro.textOfParam(entry.code, true, true);
        kro.textOfParam(entry.code, false, false);
    }
    for (int frameClass = 0; frameClass < 5; ++frameClass) {
        frame.setFrameClass(frameClass);
        const quarn::BikeMeasurementInit table(&kro, &frame);
        for (int i = 0; i < quarn::BikeMeasurementInit::measurementCount; ++i) table.measurement(i).valueText();
    }
    const quarn::BikeGeometry* geometry = quarn::bikeGeometryOf(kro);
    if (geometry == nullptr) __builtin_trap();  // the installed maker made the geometry
    quarn::fitRigColumns(XYZ::pointSet(kro.bikePoints.list(quarn::BikePoints::saddle)),
                         geometry->headTubeTop().center());
    return 0;
}
