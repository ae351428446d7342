#pragma once
// The two measurement-definition documents that can close a report: every bike
// fit measurement the bike measurement table lists, with its name, description
// and picture, and every pose measurement the pose page lists, with its title
// and description. Both are drawn from the program's own catalogues, so they
// name the measurements exactly as the program shows them.

#include <QString>

namespace quarn {

// The file names the report pipeline adds to a report.
inline const QString bikeDefinitionsFileName = QStringLiteral("Bike-Measurement-Definitions_V7.pdf");
inline const QString cyclistDefinitionsFileName = QStringLiteral("Cyclist-Measurement-Definitions_V7.pdf");

// The picture of a listed bike fit measurement, a file name of the report
// resources (and of ":/Icons/"); empty for a code without one.
QString bikeMeasurementPicture(int code);

// Each writes one A4 PDF file in the font `family`; false when it cannot be written.
// The bike document reads its pictures from ":/Icons/" (initResources first).
bool writeBikeDefinitions(const QString& path, const QString& family);
bool writeCyclistDefinitions(const QString& path, const QString& family);

}  // namespace quarn
