#pragma once
// The two measurement-definition documents that can close a report: every bike
// fit measurement the bike measurement table lists, with its name, description
// and picture, and every pose measurement the pose page lists, with its title
// and description. Both are drawn from the program's own catalogues, so they
// name the measurements exactly as the program shows them.

#include <QPageSize>
#include <QString>

namespace quarn {

// The file names the report pipeline adds to a report: A4, and Letter for a
// profile that prints on Letter.
inline const QString bikeDefinitionsFileName = QStringLiteral("Bike-Measurement-Definitions_V7.pdf");
inline const QString cyclistDefinitionsFileName = QStringLiteral("Cyclist-Measurement-Definitions_V7.pdf");
inline const QString bikeLetterDefinitionsFileName = QStringLiteral("Bike-Measurement-Definitions_V7_Letter.pdf");
inline const QString cyclistLetterDefinitionsFileName = QStringLiteral("Cyclist-Measurement-Definitions_V7_Letter.pdf");

// The picture of a listed bike fit measurement, a file name of the report
// resources (and of ":/Icons/"); empty for a code without one.
QString bikeMeasurementPicture(int code);

// Each writes one PDF file of pages of `size` in the font `family`; false when it
// cannot be written. The bike document reads its pictures from ":/Icons/"
// (initResources first).
bool writeBikeDefinitions(const QString& path, const QString& family, QPageSize::PageSizeId size);
bool writeCyclistDefinitions(const QString& path, const QString& family, QPageSize::PageSizeId size);

}  // namespace quarn
