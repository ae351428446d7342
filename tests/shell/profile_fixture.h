#pragma once
// Shared by the profile page tests: a fresh application-data folder with a
// report template tree, GlobalData pointed at it, a signed-in operator with a
// file of its own, the site record pointed at the folder, and message boxes
// answered and recorded.

#include "core/app/global_data.h"
#include "core/records/operator_files.h"
#include "core/records/record_io.h"
#include "core/records/site.h"
#include "core/records/user_operator.h"
#include "platform/gui/message_box.h"
#include "resources/resources.h"
#include "shell/profile_screen.h"
#include "tests/shell/login_fixture.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>

#include <memory>
#include <vector>

namespace quarn::test {

class ProfileTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        initResources();
        folder = QString::fromStdString((dataHome() / "Morvane" / "Quarn").string()) + "/";
        QDir().mkpath(folder);
        GlobalData* data = GlobalData::instance();
        saved = {data->appDataFolder, data->reportTemplatesFolder};
        data->appDataFolder = folder;
        data->reportTemplatesFolder = folder + "Resources/ReportTemplates/";
        op.email = QStringLiteral("kim@studio");
        op.set_file_name(toString8(folder + "1.operator"));
        data->currentOperator = &op;
        resetSite();
        platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& box) {
            messages.push_back({box.title, box.text, box.icon});
            return int(answer);
        });
    }

    void TearDown() override {
        screen.reset();
        platform::setMessageBoxAnswerer({});
        GlobalData* data = GlobalData::instance();
        data->currentOperator = nullptr;
        data->appDataFolder = saved.first;
        data->reportTemplatesFolder = saved.second;
        IsolatedTest::TearDown();
    }

    static void resetSite() {
        site& s = site::instance();
        for (QString* text : {&s.name, &s.phone, &s.web, &s.address, &s.address2, &s.city, &s.province, &s.postalcode,
                              &s.country, &s.hours, &s.shopLogoPath}) {
            text->clear();
        }
        s.is_wireless_harness = false;
        s.C920Resolution = s.otherWebcamResolution = QStringLiteral("640x480");
    }

    void pointSiteAtFolder() { site::instance().set_file_name(toString8(folder + "Site2014.XML")); }

    // Makes a template folder of a family ("Legacy_Reports" or "Tarvel_Reports").
    QString makeTemplate(const QString& family, const QString& name) {
        const QString path = GlobalData::instance()->reportTemplatesFolder + family + "/" + name;
        EXPECT_TRUE(QDir().mkpath(path));
        return path;
    }

    // The operator's stored template exists, so a reload has nothing to tell.
    void useEnglishTemplate() { op.reportTemplateLocation = makeTemplate("Legacy_Reports", "English_USA"); }

    ProfileScreen& openScreen() {
        screen = std::make_unique<ProfileScreen>(groupEditor);
        return *screen;
    }

    template <typename W>
    W* child(const char* name) const {
        auto* found = screen->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // The operator as its file holds it now.
    std::unique_ptr<UserOperator> stored() const {
        auto read = std::make_unique<UserOperator>();
        EXPECT_TRUE(readOperatorFile(*read, folder + "1.operator"));
        return read;
    }

    QStringList messageTitles() const {
        QStringList titles;
        for (const ShownMessage& m : messages) titles << m.title;
        return titles;
    }

    static void flushDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QString folder;
    std::pair<QString, QString> saved;
    UserOperator op;                          // outlives the screen, which points at it through GlobalData
    MeasurementGroupEditorMaker groupEditor;  // none unless a test sets one before openScreen()
    std::unique_ptr<ProfileScreen> screen;
    std::vector<ShownMessage> messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

}  // namespace quarn::test
