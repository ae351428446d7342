#pragma once
// What the session tab tests share: a session folder on disk, GlobalData pointed
// at it, a counting clock, and page makers whose pages record what the tabs do to them.

#include "core/app/global_data.h"
#include "core/records/session.h"
#include "core/records/user_operator.h"
#include "platform/clock.h"
#include "shell/activity_page_makers.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <filesystem>
#include <fstream>
#include <vector>

namespace quarn::test {

// Counts the profile changes that reach the page.
template <typename Base>
class ProfileCounting : public Base {
public:
    using Base::Base;
    void slotProfileChanged() override { ++profileChanges; }
    int profileChanges = 0;
};

// The profile changes that reached a test page; -1 for any other widget.
inline int profileChangesOf(QWidget* page) {
    if (auto* plain = dynamic_cast<ProfileCounting<ActivityWidgetBase>*>(page)) return plain->profileChanges;
    if (auto* capture = dynamic_cast<ProfileCounting<ActivityCapturePage>*>(page)) return capture->profileChanges;
    if (auto* video = dynamic_cast<ProfileCounting<ActivityVideoPage>*>(page)) return video->profileChanges;
    if (auto* report = dynamic_cast<ProfileCounting<ActivityReportPage>*>(page)) return report->profileChanges;
    return -1;
}

// A page named by its maker, plain or capturing.
template <typename Base>
class NamedTestPage : public ProfileCounting<Base> {
public:
    NamedTestPage(const QString& name, const QString& title) {
        this->setObjectName(name);
        this->activityTitle = title;
    }
};

// A video page whose frame loop, when asked to run, processes events until a
// stop is requested, like the real page's loop.
class TestVideoPage : public ProfileCounting<ActivityVideoPage> {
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
};

class TestReportPage : public ProfileCounting<ActivityReportPage> {
public:
    void refresh() override { ++refreshCalls; }
    int refreshCalls = 0;
};

class SessionTabsTest : public IsolatedTest, public platform::ClockSeam {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        platform::setClockSeam(this);
        sessionFolder = scratch() / "Client" / "Bike" / "Session 1";
        std::filesystem::create_directories(sessionFolder);
        session.set_file_name((sessionFolder / "info.session").string());
        GlobalData::instance()->activeSession = &session;
        GlobalData::instance()->currentOperator = &fitter;
    }

    void TearDown() override {
        GlobalData::instance()->activeSession = nullptr;
        GlobalData::instance()->currentOperator = nullptr;
        platform::setClockSeam(nullptr);
        IsolatedTest::TearDown();
    }

    // Pages that record what the tabs do; the video loop runs when `loopingVideo`.
    void useTestPages(bool loopingVideo = false) {
        makers.assessmentCurrent = [] {
            return new NamedTestPage<ActivityWidgetBase>("current", "Assessment Activity");
        };
        makers.assessmentLegacy = [] { return new NamedTestPage<ActivityWidgetBase>("legacy", "Assessment Activity"); };
        makers.kro = [] { return new NamedTestPage<ActivityCapturePage>("kro", "Kro Activity"); };
        makers.pose = [] { return new NamedTestPage<ActivityCapturePage>("pose", "3D Pose Activity"); };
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

    ActivityPageMakers makers = standInPageMakers();  // the program's own until useTestPages()
    std::filesystem::path sessionFolder;
    Session session{nullptr, nullptr};
    UserOperator fitter;
    std::vector<int> sleeps;
    std::int64_t nowMs = 0;
    std::vector<QPointer<TestVideoPage>> videoPages;
    std::vector<QPointer<TestReportPage>> reportPages;
};

}  // namespace quarn::test
