/*
 * Stores a client: the person texts plus gender, birthday or age, riding style, flexibility and
 * free texts. Gender, riding style and flexibility are kept as indexes into fixed choice lists and
 * written as their names, so the file holds the words and reading maps them back. A valid birthday
 * decides the age; without one a stored age stands in, and serialize writes one or the other.
 * deserialize clears the record before reading.
 */
#include "core/records/user_client.h"

#include "core/records/choice_list.h"
#include "core/records/record_context.h"
#include "core/records/record_io.h"

#include <QDebug>

namespace quarn {

namespace {
const ChoiceList& genders() {
    // Made on first call and kept; their order fixes the indexes held in the record's fields.
    static const ChoiceList list{"Male", "Female"};
    return list;
}
const ChoiceList& ridingStyles() {
    static const ChoiceList list{"Elite", "Racing", "Serious Recreational", "Recreational"};
    return list;
}
const ChoiceList& flexibilities() {
    static const ChoiceList list{"High", "Medium", "Low"};
    return list;
}
const char* const kIsoDate = "yyyy-MM-dd";

// A stored birthday. The general date parser looks up the time zone on every call,
// which a studio's thousands of clients feel at start-up, so a well-formed date is
// taken directly; anything else goes through the parser as before.
QDate birthdayFrom(const QString& text) {
    const auto digits = [&](int from, int count) {
        int number = 0;
        for (int i = from; i < from + count; ++i) {
            const QChar c = text[i];
            // A non-digit makes the whole part -1, which the checks below reject.
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
            number = number * 10 + (c.unicode() - '0');
        }
        return number;
    };
    // Only a ten-character text with dashes at positions 4 and 7 takes the quick path, such as the
    // form kIsoDate writes.
    if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        const int year = digits(0, 4);
        const int month = digits(5, 2);
        const int day = digits(8, 2);
        // Month or day 0, month 13 or a day past the month's end fail isValid and fall through to
        // the parser.
        if (year > 0 && month >= 0 && day >= 0 && QDate::isValid(year, month, day)) return QDate(year, month, day);
    }
    return QDate::fromString(text, kIsoDate);
}
}  // namespace

UserClient::UserClient() : User("cyclist") {}

void UserClient::clear() {
    User::clear();
    gender = 0;
    birthday = QDate();
    ridingStyle = 0;
    flexibility = 0;
    goals.clear();
    injuries.clear();
    training.clear();
    // -1 marks an unknown age for age() and the report codes.
    storedAge = -1;
}

int UserClient::age() const {
    if (birthday.isValid()) {
        const QDate today = contextDateTime().date();
        int years = today.year() - birthday.year();
        // One year less when this year's birthday has not yet come: born on day 20 of month 8 and
        // read on day 19 of month 8, the year difference drops by one.
        if (today.month() < birthday.month() || (today.month() == birthday.month() && today.day() < birthday.day())) {
            --years;
        }
        return years;
    }
    if (storedAge != -1) {
        return storedAge;
    }
    qDebug() << "Age is invalid at: " << storedAge;
    return -1;
}

QString UserClient::genderName(int index) {
    return genders().name(index);
}
int UserClient::genderIndex(const QString& name) {
    return genders().index(name);
}
QString UserClient::ridingStyleName(int index) {
    return ridingStyles().name(index);
}
int UserClient::ridingStyleIndex(const QString& name) {
    return ridingStyles().index(name);
}
QString UserClient::flexibilityName(int index) {
    return flexibilities().name(index);
}
int UserClient::flexibilityIndex(const QString& name) {
    return flexibilities().index(name);
}

QString UserClient::textOfParam(int code) const {
    switch (code) {
        case 100:
        // Codes 70030 and 70040 are answered here as well, with the first and last name.
        case 70030:
            return firstName;
        case 101:
        case 70040:
            return lastName;
        case 102:
            return suffix;
        case 103:
            return genderName(gender);
        case 104:
            return QString::number(age());
        case 105:
            return ridingStyleName(ridingStyle);
        case 106:
            // Code 106 joins gender and age, as in "Female 42"; with no known age the number is
            // -1.
            return genderName(gender) + QLatin1Char(' ') + QString::number(age());
        case 107:
            return birthday.isValid() ? birthday.toString(kIsoDate) : QStringLiteral("Not Available");
        case 108:
            return email;
        case 109:
            return phone;
        case 121:
            return goals;
        case 122:
            return injuries;
        case 123:
            return flexibilityName(flexibility);
        case 124:
            return training;
        default:
            return unknownCodeText("UserClient::textOfParam", code);
    }
}

KZ::status UserClient::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    writePersonTexts(w);
    w.text("gender", genderName(gender));
    // Exactly one of birthday and age is written; a client with a valid birthday stores no age.
    if (birthday.isValid()) {
        w.text("birthday", birthday.toString(kIsoDate));
    } else {
        w.integer("age", storedAge);
    }
    w.text("ridingstyle", ridingStyleName(ridingStyle));
    w.text("goals", goals);
    w.text("injuries", injuries);
    w.text("training", training);
    w.text("flexibility", flexibilityName(flexibility));
    return w.status();
}

KZ::status UserClient::deserialize(KZ::deserializer& in) {
    // Cleared first, so elements missing from the file leave defaults rather than earlier values.
    clear();
    RecordTokens t(in);
    while (t.next()) {
        // Person texts are matched before the client's own names.
        if (!t.isValue() || readPersonText(t)) {
            continue;
        }
        const QString value = t.text();
        if (t.is("goals")) {
            goals = value;
        } else if (t.is("injuries")) {
            injuries = value;
        } else if (t.is("training") || t.is("milesperweek")) {
            training = value;
        } else if (t.is("gender")) {
            gender = genderIndex(value);
        } else if (t.is("ridingstyle")) {
            ridingStyle = ridingStyleIndex(value);
        } else if (t.is("flexibility")) {
            flexibility = flexibilityIndex(value);
        } else if (t.is("birthday")) {
            birthday = birthdayFrom(value);
        } else if (t.is("age")) {
            // A non-number gives 0; age() uses it only while there is no valid birthday.
            storedAge = value.toInt();
        }
    }
    return t.status();
}

}  // namespace quarn
