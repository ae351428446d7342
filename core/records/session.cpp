/*
 * Stores one fitting session's operator, title, start time and notes, answers its report codes 300
 * to 399, and writes and reads the session element. Writing goes through FieldWriter in a fixed
 * order. Reading walks RecordTokens and hands the post-session notes element to a MultiLineReader.
 */
#include "core/records/session.h"

#include "core/records/html_text.h"
#include "core/records/record_context.h"
#include "core/records/record_io.h"

#include <iostream>

namespace quarn {

namespace {
const char* const kIsoDateTime = "yyyy-MM-ddTHH:mm:ss";
}

Session::Session(BikeFrame* bikeFrame, UserClient* client)
    : KZ::serializable_base("session"), startTime(contextDateTime()), bikeFrame_(bikeFrame), client_(client) {}

QString Session::textOfParam(int code) const {
    switch (code) {
        case 300:
            return startTime.date().toString(QStringLiteral("yyyy-MM-dd"));
        case 301:
            return startTime.time().toString(QStringLiteral("hh:mm"));
        case 307:
            // Code 307 gives the date and time in the same form the file stores, with no time
            // zone.
            return startTime.toString(kIsoDateTime);
        case 309:
            return operatorFirstName + QLatin1Char(' ') + operatorLastName;
        case 310:
            return textToHtml(postSessionNotes);
        case 312:
            return operatorEmail;
        default:
            return unknownCodeText("Session::textOfParam", code);
    }
}

KZ::status Session::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    w.text("title", title);
    // Written without a zone; deserialize reads it back with Qt::ISODate, which accepts this form.
    w.text("startTime", startTime.toString(kIsoDateTime));
    w.text("operatorfirstname", operatorFirstName);
    w.text("operatorlastname", operatorLastName);
    w.text("operatoremail", operatorEmail);
    w.multiLine("postSessionNotes", postSessionNotes);
    return w.status();
}

KZ::status Session::deserialize(KZ::deserializer& in) {
    RecordTokens t(in);
    MultiLineReader notes;
    while (t.next()) {
        // Only the notes element starts a multi-line text. Other nested begins are passed over
        // without being skipped, so values inside them are matched by name like the record's own.
        if (t.isBegin()) {
            if (t.is("postSessionNotes")) {
                notes.start(&postSessionNotes);
            }
            continue;
        }
        // End tokens and segment values go to the notes reader first; after that only plain values
        // are left to match.
        if (notes.take(t) || !t.isValue()) {
            continue;
        }
        const QString value = t.text();
        if (t.is("title")) {
            title = value;
        } else if (t.is("operatorfirstname")) {
            operatorFirstName = value;
        } else if (t.is("operatorlastname")) {
            operatorLastName = value;
        } else if (t.is("operatoremail")) {
            operatorEmail = value;
        } else if (t.is("duringSessionNotes")) {
            duringSessionNotes = value;
        } else if (t.is("startTime")) {
            startTime = QDateTime::fromString(value, Qt::ISODate);
        } else {
            std::cout << "Error unknown tag: " << t.name() << std::endl;
        }
    }
    return t.status();
}

}  // namespace quarn
