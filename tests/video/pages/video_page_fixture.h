#pragma once
// The video page over synthetic cameras, its work files in a temporary
// application-data folder and its message boxes answered and recorded. A loop
// script drives the page from inside its frame loop, as the fitter's clicks do.

#include "core/app/global_data.h"
#include "platform/camera_kit.h"
#include "platform/gui/message_box.h"
#include "platform/synthetic_camera.h"
#include "platform/video_module.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/log_capture.h"
#include "tests/support/recorded_video.h"
#include "video/pages/activity_video_widget.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace quarn::test {

// Steps run inside the page's frame loop: each waits for its condition, then
// acts. After the last step the loop is stopped; running out of time stops it too.
class LoopScript {
public:
    LoopScript& then(std::function<bool()> until, std::function<void()> act) {
        steps_.push_back({std::move(until), std::move(act)});
        return *this;
    }
    LoopScript& then(std::function<void()> act) {
        return then([] { return true; }, std::move(act));
    }

    // True when every step ran before `timeoutMs`.
    bool run(ActivityVideoWidget& page, int timeoutMs = 30000) {
        QElapsedTimer clock;
        clock.start();
        bool timedOut = false;
        std::size_t next = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (next < steps_.size() && steps_[next].until()) {
                auto act = steps_[next++].act;  // an act may run a nested loop that ticks again
                act();
            }
            if (next == steps_.size()) {
                page.stopLoop();
            } else if (clock.elapsed() > timeoutMs) {
                timedOut = true;
                page.stopLoop();
            }
        });
        tick.start(5);
        page.mainLoop();
        return !timedOut && next == steps_.size();
    }

private:
    struct Step {
        std::function<bool()> until;
        std::function<void()> act;
    };
    std::vector<Step> steps_;
};

class VideoPageTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        appData = dataHome() / "Morvane/Quarn";
        std::filesystem::create_directories(appData);
        savedFolder = GlobalData::instance()->appDataFolder;
        GlobalData::instance()->appDataFolder = QString::fromStdString(appData.string()) + "/";
        platform::setVideoModuleFolders({QStringLiteral(QUARN_VIDEO_MODULE_FOLDER)});
        platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& request) {
            messages.append(request.text);
            return request.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
        });
    }

    void TearDown() override {
        page.reset();
        platform::setMessageBoxAnswerer({});
        platform::setVideoModuleFolders({});
        GlobalData::instance()->appDataFolder = savedFolder;
        IsolatedTest::TearDown();
    }

    // A page over the cameras of a QUARN_CAMERAS-style list.
    void makePage(const std::string& cameras) {
        auto cameraKit = std::make_unique<platform::CameraKit>([cameras] { return platform::parseCameraList(cameras); });
        kit = cameraKit.get();
        page = std::make_unique<ActivityVideoWidget>(std::move(cameraKit));
        page->resize(1280, 720);
        page->show();
    }

    platform::SyntheticCamera& camera(int index) {
        return dynamic_cast<platform::SyntheticCamera&>(*kit->camera(index));
    }

    // The control a screen reader names `name`, or whose object name is `name`
    // (labels and text buttons are heard by their text).
    template <typename T>
    T* named(const QString& name) const {
        for (T* child : page->findChildren<T*>())
            if (child->accessibleName() == name) return child;
        for (T* child : page->findChildren<T*>())
            if (child->objectName() == name) return child;
        ADD_FAILURE() << "no control named " << name.toStdString();
        return nullptr;
    }
    QPushButton* button(const QString& name) const { return named<QPushButton>(name); }
    QString labelText(const QString& name) const { return named<QLabel>(name)->text(); }

    std::filesystem::path workFile(const char* name) const { return appData / name; }

    // A script that streams the page's cameras (camera two added first when
    // `bothCameras`) and starts a recording once the stream runs.
    LoopScript recordingScript(bool bothCameras = true) {
        LoopScript script;
        script
            .then([this, bothCameras] {
                if (bothCameras) button("Add camera feed")->click();
                button("Stream")->click();
            })
            .then([this] { return page->state() == VideoState::Streaming; }, [this] { button("Record")->click(); });
        return script;
    }

    std::filesystem::path appData;
    QString savedFolder;
    QStringList messages;
    platform::CameraKit* kit = nullptr;
    std::unique_ptr<ActivityVideoWidget> page;
};

}  // namespace quarn::test
