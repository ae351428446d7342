#pragma once
// What the session tab tests share: a session folder on disk, GlobalData pointed
// at it, a counting clock, and activity pages that record what the tabs do to them.

#include "core/app/global_data.h"
#include "core/records/session.h"
#include "core/records/user_operator.h"
#include "platform/clock.h"
#include "shell/activity_page_factory.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <filesystem>
#include <fstream>
#include <vector>

namespace quarn::test {

// A page without slots or signals, named by its maker.
class PlainTestPage : public ActivityWidgetBase {
    Q_OBJECT

public:
    PlainTestPage(const QString& name, const QString& title) {
        setObjectName(name);
        activityTitle = title;
    }
};

// A page with the profile slot and the capture signals, as the Kro and pose pages have.
class ProfileTestPage : public PlainTestPage {
    Q_OBJECT

public:
    using PlainTestPage::PlainTestPage;
    int profileChanges = 0;

signals:
    void signalCaptureActive();
    void signalCaptureInactive();

public slots:
    void slotProfileChanged() { ++profileChanges; }
};

// A video page whose frame loop, when asked to run, processes events until a
// stop is requested, like the real page's loop.
class TestVideoPage : public ActivityVideoPage {
    Q_OBJECT

public:
    explicit TestVideoPage(bool runsLoop) : runsLoop(runsLoop) { activityTitle = QStringLiteral("Video Activity"); }

    bool stopLoop() override {
        ++stopCalls;
        const bool wasClear = !stopRequested;
        stopRequested = true;
        return wasClear;
    }

    void mainLoop() override {
        ++mainLoopCalls;
        stopRequested = false;
        if (!runsLoop) return;
        QElapsedTimer guard;
        guard.start();
        while (!stopRequested && guard.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        loopTimedOut = !stopRequested;
    }

    const bool runsLoop;
    bool stopRequested = false;
    bool loopTimedOut = false;
    int stopCalls = 0;
    int mainLoopCalls = 0;

signals:
    void signalCaptureActive();
    void signalCaptureInactive();
};

class TestReportPage : public ActivityReportPage {
    Q_OBJECT

public:
    void refresh() override { ++refreshCalls; }
    int refreshCalls = 0;
};

class SessionTabsTest : public IsolatedTest, public platform::ClockSeam {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        platform::setClockSeam(this);
        savedMakers = activityPageMakers();
        sessionFolder = scratch() / "Client" / "Bike" / "Session 1";
        std::filesystem::create_directories(sessionFolder);
        session.set_file_name((sessionFolder / "info.session").string());
        GlobalData::instance()->activeSession = &session;
        GlobalData::instance()->currentOperator = &fitter;
    }

    void TearDown() override {
        GlobalData::instance()->activeSession = nullptr;
        GlobalData::instance()->currentOperator = nullptr;
        activityPageMakers() = savedMakers;
        platform::setClockSeam(nullptr);
        IsolatedTest::TearDown();
    }

    // Pages that record what the tabs do; the video loop runs when `loopingVideo`.
    void useTestPages(bool loopingVideo = false) {
        ActivityPageMakers& makers = activityPageMakers();
        makers.assessmentCurrent = [] { return new PlainTestPage("current", "Assessment Activity"); };
        makers.assessmentLegacy = [] { return new ProfileTestPage("legacy", "Assessment Activity"); };
        makers.kro = [] { return new ProfileTestPage("kro", "Kro Activity"); };
        makers.pose = [] { return new ProfileTestPage("pose", "3D Pose Activity"); };
        makers.video = [this, loopingVideo] {
            videoPages.emplace_back(new TestVideoPage(loopingVideo));
            return videoPages.back().data();
        };
        makers.report = [this] {
            reportPages.emplace_back(new TestReportPage);
            return reportPages.back().data();
        };
    }

    void touch(const std::string& name) const { std::ofstream(sessionFolder / name) << "<assessment/>"; }

    std::int64_t monotonicMs() override { return nowMs; }
    void sleepMs(int ms) override {
        sleeps.push_back(ms);
        nowMs += ms;
    }
    QDateTime currentDateTime() override { return QDateTime::fromMSecsSinceEpoch(nowMs, Qt::UTC); }

    std::filesystem::path sessionFolder;
    Session session{nullptr, nullptr};
    UserOperator fitter;
    std::vector<int> sleeps;
    std::int64_t nowMs = 0;
    std::vector<QPointer<TestVideoPage>> videoPages;
    std::vector<QPointer<TestReportPage>> reportPages;

private:
    ActivityPageMakers savedMakers;
};

}  // namespace quarn::test
