#pragma once
// A fitter's login ("<number>.operator" in the application-data folder): the
// password hash, preferences, report settings, predefined texts and the
// fitter's measurement groups. The login name is the e-mail.
//
// The operator owns its measurement groups. Copying settings or groups from
// another operator makes deep copies, so no two operators ever share a group.

#include "core/records/measurement_group.h"
#include "core/records/user.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace quarn {

class UserOperator : public User {
public:
    UserOperator();
    ~UserOperator() override;

    // The person texts and the password hash; preferences, texts and groups stay.
    void clear() override;

    // Passwords are never logged or kept; only a salted hash is stored. A
    // correct password against an older MD5 hash replaces it with the new form.
    bool checkPassword(const QString& password);
    bool changePassword(const QString& newPassword, const QString& oldPassword);
    // Refuses an empty password and an operator that already has one.
    bool setPassword(const QString& password);
    bool hasNoPassword() const { return passwordHash_.isEmpty(); }
    const QByteArray& passwordHash() const { return passwordHash_; }

    bool hasMeasurementGroup(const QString& title) const;
    int measurementGroupCount() const { return static_cast<int>(groups_.size()); }
    MeasurementGroup* measurementGroup(int index) const { return groups_.at(index).get(); }
    void addMeasurementGroup(std::unique_ptr<MeasurementGroup> group);
    // Takes the group off the list, keeping the order of the rest, and hands it
    // back; dropping the result frees it. Null when the group is not listed.
    std::unique_ptr<MeasurementGroup> removeMeasurementGroup(const MeasurementGroup* group);

    // Takes the other operator's preferences, texts and report template folder
    // and appends copies of its groups. Person texts, password, language and the
    // two export locations are not copied.
    void copySettingsFrom(const UserOperator& other);
    // This operator's groups become copies of the other's.
    void replaceMeasurementGroups(const UserOperator& other);

    KZ::status serialize(KZ::serializer& out) const override;
    // Replaces the groups and the predefined texts with those of the file.
    KZ::status deserialize(KZ::deserializer& in) override;

    int slidingWindowStrokeCount = 5;
    int languageIndex = 0;
    bool useFlexedKneeAngle = true;
    bool displayQuarnRanges = true;
    bool displayDiffColumn = true;
    bool useHighContrastTheme = false;
    bool tarvelFitter = false;
    QString reportPDFLocation;
    QString reportTemplateLocation;
    QString reportPageSize = QStringLiteral("A4");
    QString kroExportLocation;
    QString predefinedTextA;
    QString predefinedTextB;
    QString predefinedTextC;

private:
    bool storeNewPassword(const QString& password);
    void appendCopiesOfGroups(const UserOperator& other);

    QByteArray passwordHash_;
    std::vector<std::unique_ptr<MeasurementGroup>> groups_;
};

}  // namespace quarn
