/*
 * Implements the fitter's login record: checking and storing passwords through the password
 * module, owning measurement groups held as unique pointers, copying settings from another
 * operator, and reading and writing the record through FieldWriter and RecordTokens. checkPassword
 * can replace the stored hash in memory, so the newer form reaches the file only when the record
 * is serialized again. Groups are written after all of the operator's own fields. When reading, a
 * fresh group is built for each "measurementGroup" element met.
 */
#include "core/records/user_operator.h"

#include "core/records/password_hash.h"
#include "core/records/record_io.h"

#include <QDebug>

#include <algorithm>
#include <iostream>

namespace quarn {

namespace {
// The words written for boolean flags. Reading treats any text other than exactly kTrue as false,
// while a flag absent from the file keeps its current value.
const char* const kTrue = "True";
const char* const kFalse = "False";
}  // namespace

UserOperator::UserOperator() : User("operator") {}

UserOperator::~UserOperator() = default;

// Only the base person texts and the hash are reset here; groups_ is left alone, which is why
// deserialize clears it itself straight after calling this.
void UserOperator::clear() {
    User::clear();
    passwordHash_.clear();
}

bool UserOperator::checkPassword(const QString& password) {
    // Checked before verify, so an empty input never logs in, whatever the stored hash holds.
    if (password.isEmpty()) {
        qDebug() << "Password is empty, not a valid login";
        return false;
    }
    const password::Verdict verdict = password::verify(password, passwordHash_);
    if (verdict == password::Verdict::Wrong) {
        qDebug() << "Password for user: " << email << " is incorrect";
        return false;
    }
    // A correct password against an older hash is hashed again in the current form; the new hash
    // lives only in memory until the record is written.
    if (verdict == password::Verdict::RightLegacy) {
        passwordHash_ = password::makeHash(password);
    }
    qDebug() << "Valid password";
    return true;
}

bool UserOperator::changePassword(const QString& newPassword, const QString& oldPassword) {
    // Short-circuits: the new password is stored only when the old one checks out. A legacy hash
    // may be upgraded by checkPassword just before it is replaced.
    return checkPassword(oldPassword) && storeNewPassword(newPassword);
}

bool UserOperator::setPassword(const QString& password) {
    // Only an operator whose hash is empty can be given a first password here; otherwise
    // changePassword with the old password is the way.
    if (!hasNoPassword()) {
        qDebug() << "Password already exists, must change the password rather than create a new one";
        return false;
    }
    return storeNewPassword(password);
}

bool UserOperator::storeNewPassword(const QString& password) {
    if (password.isEmpty()) {
        // An empty password could never be used to log in again.
        qDebug() << "Password is empty, not a valid password";
        return false;
    }
    passwordHash_ = password::makeHash(password);
    return true;
}

bool UserOperator::hasMeasurementGroup(const QString& title) const {
    // Exact title comparison over every group; duplicate titles still just give true.
    return std::any_of(groups_.begin(), groups_.end(), [&](const auto& g) { return g->title == title; });
}

void UserOperator::addMeasurementGroup(std::unique_ptr<MeasurementGroup> group) {
    // A null group is dropped silently, so groups_ never holds null, which the dereferences in
    // hasMeasurementGroup, serialize and the copy loop depend on.
    if (group) {
        groups_.push_back(std::move(group));
    }
}

std::unique_ptr<MeasurementGroup> UserOperator::removeMeasurementGroup(const MeasurementGroup* group) {
    // Matches by address, not by title, so only that very object is found even when another group
    // has the same title.
    const auto found = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g.get() == group; });
    if (found == groups_.end()) {
        return nullptr;
    }
    // Moved out before erase, because erase destroys the vector element.
    std::unique_ptr<MeasurementGroup> taken = std::move(*found);
    groups_.erase(found);
    return taken;
}

void UserOperator::appendCopiesOfGroups(const UserOperator& other) {
    // Without this guard the loop would push copies onto the vector it is iterating, invalidating
    // its iterators.
    if (&other == this) {
        return;
    }
    for (const auto& g : other.groups_) {
        // Each group is copy-constructed, so the new groups are independent of the other
        // operator's.
        groups_.push_back(std::make_unique<MeasurementGroup>(*g));
    }
}

void UserOperator::copySettingsFrom(const UserOperator& other) {
    slidingWindowStrokeCount = other.slidingWindowStrokeCount;
    reportPageSize = other.reportPageSize;
    displayQuarnRanges = other.displayQuarnRanges;
    useFlexedKneeAngle = other.useFlexedKneeAngle;
    displayDiffColumn = other.displayDiffColumn;
    useHighContrastTheme = other.useHighContrastTheme;
    tarvelFitter = other.tarvelFitter;
    predefinedTextA = other.predefinedTextA;
    predefinedTextB = other.predefinedTextB;
    predefinedTextC = other.predefinedTextC;
    reportTemplateLocation = other.reportTemplateLocation;
    // Appends rather than replaces, so calling copySettingsFrom twice with the same source
    // duplicates its groups.
    appendCopiesOfGroups(other);
}

void UserOperator::replaceMeasurementGroups(const UserOperator& other) {
    // The guard must come before clear: otherwise clearing this operator would also empty the
    // source and leave nothing to copy.
    if (&other == this) {
        return;
    }
    groups_.clear();
    appendCopiesOfGroups(other);
}

KZ::status UserOperator::serialize(KZ::serializer& out) const {
    FieldWriter w(out);
    writePersonTexts(w);
    // The hash goes out as raw bytes and is read back byte for byte into passwordHash_.
    w.bytes("passwordHash", passwordHash_.toStdString());
    w.integer("slidingWindowStrokeCount", slidingWindowStrokeCount);
    w.integer("languageIndex", languageIndex);
    w.text("reportPageSize", reportPageSize);
    w.flag("displayQuarnRanges", displayQuarnRanges, kTrue, kFalse);
    w.flag("useFlexedKneeAngle", useFlexedKneeAngle, kTrue, kFalse);
    w.flag("displayDiffColumn", displayDiffColumn, kTrue, kFalse);
    w.flag("useHighContrastTheme", useHighContrastTheme, kTrue, kFalse);
    w.flag("tarvelFitter", tarvelFitter, kTrue, kFalse);
    w.text("reportPDFLocation", reportPDFLocation);
    w.text("reportTemplateLocation", reportTemplateLocation);
    w.text("kroExportLocation", kroExportLocation);
    w.multiLine("predefinedTextA", predefinedTextA);
    w.multiLine("predefinedTextB", predefinedTextB);
    w.multiLine("predefinedTextC", predefinedTextC);
    // Groups are written straight to out, after the fields, and only while the writer has not
    // stopped; the status returned is the writer's.
    if (!w.stopped()) {
        for (const auto& g : groups_) {
            g->serialize(out);
        }
    }
    return w.status();
}

KZ::status UserOperator::deserialize(KZ::deserializer& in) {
    // Both resets come first, so fields and groups absent from the file do not survive from
    // earlier contents.
    clear();
    groups_.clear();
    RecordTokens t(in);
    MultiLineReader texts;
    while (t.next()) {
        if (t.isBegin()) {
            if (t.is("predefinedTextA")) {
                texts.start(&predefinedTextA);
            } else if (t.is("predefinedTextB")) {
                texts.start(&predefinedTextB);
            } else if (t.is("predefinedTextC")) {
                texts.start(&predefinedTextC);
            } else if (t.is("measurementGroup")) {
                auto group = std::make_unique<MeasurementGroup>();
                // The group is handed the same deserializer to read its own element.
                group->deserialize(in);
                groups_.push_back(std::move(group));
            } else {
                // An unknown element is reported and skipped whole, so none of its contents are
                // taken for operator fields.
                std::cout << "Error unknown tag: " << t.name() << std::endl;
                t.skipElement();
            }
            continue;
        }
        // Order matters: an open multi-line text takes its tokens first, then tokens that are not
        // values are passed over, then the base class takes the person texts; only what remains is
        // matched against the operator's own fields.
        if (texts.take(t) || !t.isValue() || readPersonText(t)) {
            continue;
        }
        // Value names matched by none of the branches below are ignored without a message.
        const QString value = t.text();
        if (t.is("passwordHash")) {
            passwordHash_ = QByteArray::fromStdString(t.value());
        } else if (t.is("slidingWindowStrokeCount")) {
            slidingWindowStrokeCount = value.toInt();
        } else if (t.is("languageIndex")) {
            languageIndex = value.toInt();
        } else if (t.is("displayQuarnRanges")) {
            displayQuarnRanges = value == QLatin1String(kTrue);
        } else if (t.is("useFlexedKneeAngle")) {
            useFlexedKneeAngle = value == QLatin1String(kTrue);
        } else if (t.is("displayDiffColumn")) {
            displayDiffColumn = value == QLatin1String(kTrue);
        } else if (t.is("useHighContrastTheme")) {
            useHighContrastTheme = value == QLatin1String(kTrue);
        } else if (t.is("tarvelFitter")) {
            tarvelFitter = value == QLatin1String(kTrue);
        } else if (t.is("reportPDFLocation")) {
            reportPDFLocation = value;
        } else if (t.is("reportTemplateLocation")) {
            reportTemplateLocation = value;
        } else if (t.is("reportPageSize")) {
            reportPageSize = value;
        } else if (t.is("kroExportLocation")) {
            kroExportLocation = value;
        }
    }
    return t.status();
}

}  // namespace quarn
