/*
 * Holds one client's bike frame and reads, writes and reports it. The frame class lives in memory
 * as an index into a shared ChoiceList. It is written to the file as its name and looked up by
 * name when read, so any unknown name becomes the index of "-".
 */
#include "core/records/bike_frame.h"

#include "core/records/choice_list.h"
#include "core/records/record_io.h"

#include <QCoreApplication>

namespace quarn {

namespace {
// A function-local static, built once on first use and shared by every frame.
const ChoiceList& bikeClasses() {
    static const ChoiceList list{"Road", "Time Trial", "Mtn Bike", "Triathlon"};
    return list;
}
}  // namespace

// A new frame starts with the class "-" (index 4).
BikeFrame::BikeFrame(UserClient* owner)
    : KZ::serializable_base("bike"), owner_(owner), class_(bikeClasses().noneIndex()) {}

QString BikeFrame::className(int index) {
    return bikeClasses().name(index);
}
int BikeFrame::classIndex(const QString& name) {
    return bikeClasses().index(name);
}

QString BikeFrame::textOfParam(int code) const {
    switch (code) {
        case 70020:
            return make_ + QStringLiteral(", ") + model_;
        case 70050:
            // Only an empty size shows the translated "No Size"; the default "invalid" is shown as
            // it stands.
            return size_.isEmpty() ? QCoreApplication::translate("BikeFrame", "No Size") : size_;
        case 70060:
            return QString::number(year_);
        case 70070:
            return className(class_);
        default:
            return unknownCodeText("BikeFrame::textOfParam", code);
    }
}

KZ::status BikeFrame::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    w.text("make", make_);
    w.text("model", model_);
    w.integer("year", year_);
    w.text("size", size_);
    w.text("class", className(class_));
    w.flag("isFitBike", isFitBike_, "true", "false");
    return w.status();
}

// Fields missing from the file keep the values they had before reading.
KZ::status BikeFrame::deserialize(KZ::deserializer& in) {
    RecordTokens t(in);
    while (t.next()) {
        if (!t.isValue()) {
            continue;
        }
        const QString value = t.text();
        if (t.is("make")) {
            make_ = value;
        } else if (t.is("model")) {
            model_ = value;
        } else if (t.is("size")) {
            size_ = value;
        } else if (t.is("year")) {
            // toInt gives 0 for text it cannot read.
            year_ = value.toInt();
        } else if (t.is("class")) {
            class_ = classIndex(value);
        } else if (t.is("isFitBike")) {
            // Only the exact text "true" sets the flag; anything else clears it.
            isFitBike_ = value == QLatin1String("true");
        }
    }
    return t.status();
}

}  // namespace quarn
