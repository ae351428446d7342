/*
 * Holds the installation's one site record: finding and loading its file, answering report codes
 * from 400, splitting the webcam resolution texts, and writing and reading the site element. load
 * finds the stored file through storedFile, reads it under that path and then restores the exact
 * file name, so a later write uses the exact name. deserialize resets fields first and then takes
 * values by name, older names included.
 */
#include "core/records/site.h"

#include "core/records/fixed_file_name.h"
#include "core/records/record_context.h"
#include "core/records/record_io.h"

#include <QFileInfo>

namespace quarn {

namespace {
const QString kDefaultResolution = QStringLiteral("640x480");
const QString kSiteFile = QStringLiteral("Site2014.XML");

// One side of a "<width>x<height>" text; without an "x" both sides are the
// whole text. 0 when the side is no number.
int resolutionPart(const QString& text, bool height) {
    // Splits at the first x: "1920x1080" gives 1920 and 1080, and "800" gives 800 for both. A side
    // that is no number gives 0, as the width of "x480" does.
    const int x = text.indexOf(QLatin1Char('x'));
    if (x < 0) {
        return text.toInt();
    }
    return (height ? text.mid(x + 1) : text.left(x)).toInt();
}
}  // namespace

site& site::instance() {
    static site* theSite = new site();
    return *theSite;
}

site::site() : KZ::serializable_base("site") {
    set_file_name(toString8(contextAppDataFolder() + kSiteFile));
}

QString site::storedFile() const {
    const QString path = toQString(file_name());
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // A path without a slash is checked as it stands, with no letter-case lookup.
    if (slash < 0) return QFileInfo::exists(path) ? path : QString();
    // A copy from an older installation may spell the name in another case.
    const QString found = findFixedFile(path.left(slash + 1), path.mid(slash + 1));
    return QFileInfo::exists(found) ? found : QString();
}

KZ::status site::load() {
    const KZ::string8 exact = file_name();
    const QString found = storedFile();
    // No site file yet is the first start, not a fault: nothing to read or report.
    if (found.isEmpty()) return KZ::status_failure;
    // Read from where it was found, written back under the exact name.
    set_file_name(toString8(found));
    // read_file uses the current file name, so the found path must be set before this call and the
    // exact name restored after it, whatever the status.
    const KZ::status status = read_file();
    set_file_name(exact);
    return status;
}

QString site::textOfParam(int code) const {
    switch (code) {
        case 400:
            return name;
        case 401:
            return address;
        case 402:
            return address2;
        case 403:
            return city;
        case 404:
            return province;
        case 405:
            return postalcode;
        case 406:
            return country;
        case 408:
            return phone;
        case 409:
            return web;
        case 411:
            return hours;
        case 415:
            return shopLogoPath;
        default:
            return unknownCodeText("site::textOfParam", code);
    }
}

int site::c920Width() const {
    return resolutionPart(C920Resolution, false);
}
int site::c920Height() const {
    return resolutionPart(C920Resolution, true);
}
int site::otherWebcamWidth() const {
    return resolutionPart(otherWebcamResolution, false);
}
int site::otherWebcamHeight() const {
    return resolutionPart(otherWebcamResolution, true);
}

KZ::status site::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    w.text("name", name);
    w.text("phone", phone);
    w.text("web", web);
    w.text("address", address);
    w.text("address2", address2);
    w.text("city", city);
    w.text("province", province);
    w.text("postalcode", postalcode);
    w.text("country", country);
    w.text("hours", hours);
    // Written as true or false; deserialize takes only the exact text true as set and anything
    // else as false.
    w.flag("is_wireless_harness", is_wireless_harness, "true", "false");
    w.text("C920Resolution", C920Resolution);
    w.text("otherWebcamResolution", otherWebcamResolution);
    // An empty logo path is left out of the file; deserialize clears it first, so reading the file
    // back still gives an empty path.
    if (!shopLogoPath.isEmpty()) {
        w.text("shopLogoPath", shopLogoPath);
    }
    return w.status();
}

KZ::status site::deserialize(KZ::deserializer& in) {
    name.clear();
    address.clear();
    address2.clear();
    city.clear();
    province.clear();
    country.clear();
    postalcode.clear();
    phone.clear();
    shopLogoPath.clear();
    is_wireless_harness = false;
    // A missing resolution element leaves this default, which the width and height getters split
    // into 640 and 480.
    C920Resolution = kDefaultResolution;
    otherWebcamResolution = kDefaultResolution;

    RecordTokens t(in);
    // Every token other than a value is passed over, and a value with an unknown name is ignored
    // without a message.
    while (t.next()) {
        if (!t.isValue()) {
            continue;
        }
        const QString value = t.text();
        // "site" and "address1" are other names for the name and the first address line; whichever
        // comes later in the file wins.
        if (t.is("name") || t.is("site")) {
            name = value;
        } else if (t.is("address") || t.is("address1")) {
            address = value;
        } else if (t.is("phone")) {
            phone = value;
        } else if (t.is("web")) {
            web = value;
        } else if (t.is("address2")) {
            address2 = value;
        } else if (t.is("city")) {
            city = value;
        } else if (t.is("province")) {
            province = value;
        } else if (t.is("postalcode")) {
            postalcode = value;
        } else if (t.is("country")) {
            country = value;
        } else if (t.is("hours")) {
            hours = value;
        } else if (t.is("shopLogoPath")) {
            shopLogoPath = value;
        } else if (t.is("is_wireless_harness")) {
            is_wireless_harness = value == QLatin1String("true");
        } else if (t.is("C920Resolution")) {
            // An empty resolution text falls back to the default, so the getters never give 0 by 0
            // for it.
            C920Resolution = value.isEmpty() ? kDefaultResolution : value;
        } else if (t.is("otherWebcamResolution")) {
            otherWebcamResolution = value.isEmpty() ? kDefaultResolution : value;
        }
    }
    return t.status();
}

}  // namespace quarn
