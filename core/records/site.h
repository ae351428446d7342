#pragma once
// The installation's settings: the studio's name, address and hours, its logo,
// the kind of rider harness and the two webcam resolutions. One per process,
// stored in "Site2014.XML" in the application-data folder.

#include "foundation/serializable.h"

#include <QObject>
#include <QString>

namespace quarn {

class site : public QObject, public KZ::serializable_base {
    Q_OBJECT
public:
    // The one site of the process, made on first use; never freed.
    static site& instance();

    // A site with the defaults, its file in the record context's
    // application-data folder.
    site();

    // Reads the site file; a missing file leaves the defaults.
    KZ::status load();
    // The file load reads: the site's own file, or one whose name differs only in
    // letter case when that is missing; empty when there is neither.
    QString storedFile() const;

    // Report codes from 400.
    QString textOfParam(int code) const;

    // The numbers before and after the first "x" of the resolution texts.
    int c920Width() const;
    int c920Height() const;
    int otherWebcamWidth() const;
    int otherWebcamHeight() const;

    KZ::status serialize(KZ::serializer& out) const override;
    KZ::status deserialize(KZ::deserializer& in) override;

    QString name;
    QString phone;
    QString web;
    QString address;
    QString address2;
    QString city;
    QString province;
    QString postalcode;
    QString country;
    QString hours;
    QString shopLogoPath;
    bool is_wireless_harness = false;
    QString C920Resolution = QStringLiteral("640x480");
    QString otherWebcamResolution = QStringLiteral("640x480");
};

}  // namespace quarn
