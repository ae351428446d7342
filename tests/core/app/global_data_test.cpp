/*
 * Tests the process-wide GlobalData singleton: where it places its folders, the text it returns
 * for parameter codes, the hooks it installs for records and for the tracker library, its
 * tracker-connection signal, and where its version comes from. The instance outlives each test, so
 * a test that changes shared state, such as the active session or a stored setting, puts it back
 * before it ends.
 */
#include "core/app/global_data.h"

#include "core/records/record_context.h"
#include "tracker/tracker_environment.h"

#include "quarn_version.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>

#include <sys/stat.h>

namespace {

// GlobalData lives for the whole test process, in the process's isolated folders.
QString dataHome() {
    // cleanPath removes any trailing slash, so each expected path can append "/" itself without
    // doubling it.
    return QDir::cleanPath(qEnvironmentVariable("XDG_DATA_HOME"));
}

TEST(GlobalDataTest, FoldersLieInTheUsersDataFolder) {
    const auto* data = quarn::GlobalData::instance();
    EXPECT_EQ(data->commonAppDataFolder, dataHome() + "/");
    EXPECT_EQ(data->appDataFolder, dataHome() + "/Morvane/Quarn/");
    EXPECT_EQ(data->reportTemplatesFolder, dataHome() + "/Morvane/Quarn/Resources/ReportTemplates/");
    EXPECT_EQ(data->reportResourcesFolder, dataHome() + "/Morvane/Quarn/Resources/ReportResources/");
    EXPECT_EQ(data->defaultAssessmentPath(), dataHome() + "/Morvane/Quarn/default.assessment");

    // The permission bits show that the app folder is open to its owner alone (0700). The existing
    // log0.txt shows that a log was chosen when the instance was created.
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(data->appDataFolder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo::exists(data->appDataFolder + "log0.txt"));
}

// Codes 11 and 12 both give the data root under the home folder. Code 0 gives an empty string,
// while unknown codes such as 13 and -1 give an error text that names the code.
TEST(GlobalDataTest, ReportCodesBelowOneHundred) {
    const auto* data = quarn::GlobalData::instance();
    const QString dataRoot = QDir::cleanPath(QDir::homePath()) + "/Quarn_Data_V7/";
    const struct {
        int code;
        QString text;
    } cases[] = {
        {0, ""},
        {10, "7.0"},
        {11, dataRoot},
        {12, dataRoot},
        {15, data->appDataFolder},
        {16, data->reportResourcesFolder},
        {13, "GlobalData::textOfParam Unknown Parameter code: 13"},
        {-1, "GlobalData::textOfParam Unknown Parameter code: -1"},
    };
    for (const auto& c : cases) EXPECT_EQ(data->textOfParam(c.code), c.text) << c.code;
}

TEST(GlobalDataTest, RecordsSeeTheProcessState) {
    auto* data = quarn::GlobalData::instance();
    auto* session = reinterpret_cast<quarn::Session*>(0x1000);  // only compared, never used
    // contextSession reads activeSession at the time of the call, so setting and clearing the
    // pointer shows up at once. It is cleared again so no later test sees it.
    data->activeSession = session;
    EXPECT_EQ(quarn::contextSession(), session);
    data->activeSession = nullptr;
    EXPECT_EQ(quarn::contextSession(), nullptr);
    EXPECT_EQ(quarn::contextAppDataFolder(), data->appDataFolder);
    ASSERT_TRUE(quarn::recordContext().programTextOfParam);
    // The hook answers code 10 with the same text as GlobalData::textOfParam does.
    EXPECT_EQ(quarn::recordContext().programTextOfParam(10), "7.0");
}

TEST(GlobalDataTest, TrackerLibraryFindsThePodsFolder) {
    // Called only for its side effect: once the instance exists, the tracker environment's
    // podsFolder hook is set.
    quarn::GlobalData::instance();
    ASSERT_TRUE(quarn::trackerEnvironment().podsFolder);
    EXPECT_EQ(QString::fromStdString(quarn::trackerEnvironment().podsFolder()), dataHome() + "/Morvane/Norvale/pods/");
}

TEST(GlobalDataTest, TrackerOpenAnswersNotConnected) {
    auto* data = quarn::GlobalData::instance();
    QSignalSpy spy(data, &quarn::GlobalData::sigTrackerConnected);
    data->slotOpenTrackerConnection();
    // QSignalSpy counts exactly one emission straight after the call, so the signal is sent
    // synchronously, carrying false and 0.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toBool(), false);
    EXPECT_EQ(spy.at(0).at(1).toInt(), 0);
}

// currentVersion gives the build's x.y.z project version unless the native user settings hold a
// Version value.
TEST(GlobalDataTest, InstalledVersionIsTheBuildsUnlessAnInstallerRecordedOne) {
    const QString built = quarn::GlobalData::currentVersion();
    EXPECT_EQ(built, QStringLiteral(QUARN_PROJECT_VERSION));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(built).hasMatch())
        << built.toStdString();
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Morvane LLC", "Quarnsuite");
        settings.setValue("Version", "7.0.3");
    }
    EXPECT_EQ(quarn::GlobalData::currentVersion(), "7.0.3");
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Morvane LLC", "Quarnsuite").remove("Version");
}

}  // namespace
