// The video page's cameras: their settings kept between uses, the sizes they
// open at, the settings window and the warnings about the camera choice.

#include "core/records/site.h"
#include "platform/gui/camera_property_window.h"
#include "shell/plain_tab_widget.h"
#include "tests/support/focus_takers.h"
#include "tests/video/pages/video_page_fixture.h"
#include "video/camera_settings_serializer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSlider>
#include <QTest>
#include <QTimer>

namespace quarn::test {
namespace {

using Group = platform::CameraPropertyGroup;

int brightness(platform::SyntheticCamera& camera) {
    return camera.readProperty(Group::VideoProcAmp, 0)->value;
}

// The settings set while streaming are stored at Stop and written back into
// the camera when a later page (after the program restarted) streams it again.
TEST_F(VideoPageTest, SettingsStoredAtStopComeBackOnTheNextStream) {
    makePage("synthetic=Logitech Cam One");
    LoopScript first;
    first.then([&] { button("Stream")->click(); })
        .then([&] { return page->state() == VideoState::Streaming; },
              [&] {
                  camera(0).writeProperty(Group::VideoProcAmp, 0, 200, platform::kCameraPropertyManual);
                  button("Stop")->click();
              });
    ASSERT_TRUE(first.run(*page));
    CameraSettingsSerializer stored;
    stored.set_file_name((appData / "camera1.config").string());
    ASSERT_TRUE(stored.read_file().is_okay());
    EXPECT_EQ(stored.cameraName, "Logitech Cam One");
    int value = 0, flags = 0;
    ASSERT_TRUE(stored.videoProcAmpValue(0, value, flags));
    EXPECT_EQ(std::make_pair(value, flags), std::make_pair(200, platform::kCameraPropertyManual));

    makePage("synthetic=Logitech Cam One");  // a new kit: the camera is back at its defaults
    ASSERT_EQ(brightness(camera(0)), 128);
    LoopScript second;
    second.then([&] { button("Stream")->click(); }).then([&] { return brightness(camera(0)) == 200; }, [] {});
    EXPECT_TRUE(second.run(*page));
}

// The named model opens at the site's size for it, every other camera at the
// other size; each synthetic camera here starts only at the size it expects.
TEST_F(VideoPageTest, CamerasOpenAtTheSiteSizes) {
    const struct {
        const char* c920Resolution;
        const char* otherResolution;
        std::pair<int, int> c920;
        std::pair<int, int> other;
    } cases[] = {{"1280x720", "640x480", {1280, 720}, {640, 480}}, {"640x480", "640x480", {640, 480}, {640, 480}}};
    site& record = site::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c920Resolution);
        record.C920Resolution = c.c920Resolution;
        record.otherWebcamResolution = c.otherResolution;
        makePage("synthetic=Logitech HD Pro Webcam C920:synthetic=Logitech Cam Two");
        camera(0).acceptOnlySizes({c.c920});
        camera(1).acceptOnlySizes({c.other});
        messages.clear();
        LoopScript script;
        script
            .then([&] {
                button("Add camera feed")->click();
                button("Stream")->click();
            })
            .then([&] { return page->state() == VideoState::Streaming || !messages.isEmpty(); }, [] {});
        EXPECT_TRUE(script.run(*page));
        EXPECT_EQ(page->state(), VideoState::Streaming);
        EXPECT_TRUE(messages.isEmpty()) << messages.join("|").toStdString();
        EXPECT_TRUE(kit->isDeviceSetup(0) && kit->isDeviceSetup(1));
    }
    record.C920Resolution = QStringLiteral("640x480");
    record.otherWebcamResolution = QStringLiteral("640x480");
}

// Stream uses the second camera exactly when its feed was added.
TEST_F(VideoPageTest, StreamUsesTheFeedsChosen) {
    const struct {
        const char* what;
        std::vector<const char*> clicks;
        bool dual;
    } cases[] = {{"no feed added", {}, false},
                 {"feed added", {"Add camera feed"}, true},
                 {"feed added and removed", {"Add camera feed", "Remove camera feed"}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makePage("synthetic=Logitech Cam One:synthetic=Logitech Cam Two");
        LoopScript script;
        script
            .then([&] {
                for (const char* name : c.clicks) button(name)->click();
                button("Stream")->click();
            })
            .then([&] { return page->state() == VideoState::Streaming; }, [] {});
        ASSERT_TRUE(script.run(*page));
        EXPECT_TRUE(kit->isDeviceSetup(0));
        EXPECT_EQ(kit->isDeviceSetup(1), c.dual);
        EXPECT_EQ(named<QComboBox>("Camera two")->isVisible(), c.dual);
        EXPECT_EQ(button("Camera two settings")->isVisible(), c.dual);
    }
}

// A camera that the stream opens and whose name lacks the maker's name brings
// a question; No leaves the page as it was. A camera in the hidden second list
// is not opened, so it is not asked about.
TEST_F(VideoPageTest, CameraOfAnotherMakerAsksBeforeStreaming) {
    const struct {
        const char* cameras;
        bool bothViews;
        bool asked;
    } cases[] = {{"synthetic=Acme Cam", false, true},
                 {"synthetic=Logitech Cam One:synthetic=Acme Cam", true, true},
                 {"synthetic=Logitech Cam One:synthetic=Acme Cam", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cameras) + (c.bothViews ? ", both views" : ", one view"));
        makePage(c.cameras);
        std::vector<platform::MessageBoxRequest> asked;
        platform::setMessageBoxAnswerer([&](const platform::MessageBoxRequest& request) {
            asked.push_back(request);
            return QMessageBox::No;
        });
        if (c.bothViews) button("Add camera feed")->click();
        LoopScript script;  // a stream that is not refused runs the page's loop
        script.then([&] { button("Stream")->click(); });
        ASSERT_TRUE(script.run(*page));
        if (!c.asked) {
            EXPECT_TRUE(asked.empty()) << asked.front().title.toStdString();
            EXPECT_EQ(page->state(), VideoState::Streaming);
            EXPECT_FALSE(kit->isDeviceSetup(1));
            continue;
        }
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, "Continue?");
        EXPECT_EQ(asked[0].text,
                  "This system is designed to work with Logitech cameras, attempting to use a non-logitech camera has "
                  "undefined behavior and could crash or freeze the system.  Are you sure you want to continue?");
        EXPECT_EQ(asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
        EXPECT_EQ(page->state(), VideoState::Stopped);
        EXPECT_FALSE(kit->isDeviceSetup(0));
        EXPECT_TRUE(button("Stream")->isEnabled());
    }
}

// Lets the program's boxes show and clicks `choice` in the first as soon as
// it holds the keyboard, as the fitter would; `answer` stops then.
void answerOnScreen(QTimer& answer, QMessageBox::StandardButton choice) {
    platform::setMessageBoxAnswerer({});
    QObject::connect(&answer, &QTimer::timeout, [&answer, choice] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow()) return;
        answer.stop();
        box->button(choice)->click();
    });
    answer.start(5);
}

// The question answered on screen, the focus is on Stream again, where the
// fitter pressed it.
TEST_F(VideoPageTest, AfterTheCameraQuestionTheFocusIsBackOnStream) {
    makePage("synthetic=Acme Cam");
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    QTimer answer;
    answerOnScreen(answer, QMessageBox::No);
    QPushButton* stream = button("Stream");
    stream->setFocus(Qt::TabFocusReason);
    QTest::keyClick(stream, Qt::Key_Space);
    EXPECT_FALSE(answer.isActive()) << "the question was asked";
    EXPECT_TRUE(QTest::qWaitFor([stream] { return QApplication::focusWidget() == stream; }));
}

// Yes to the question streams the camera and shuts Stream, which holds the
// focus: as in a session, where the page is one tab of several, the focus
// goes straight on inside the page; the tab bar never takes it on the way, so
// a screen reader is told of the control that holds it, and of no tab bar.
TEST_F(VideoPageTest, AfterYesToTheCameraQuestionTheFocusGoesStraightToAControlOfThePage) {
    makePage("synthetic=Acme Cam");
    PlainTabWidget tabs;
    tabs.addTab(page.get(), QStringLiteral("Video"));
    tabs.addTab(new QWidget, QStringLiteral("Report"));
    tabs.resize(1280, 720);
    tabs.show();
    tabs.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tabs));
    QTimer answer;
    answerOnScreen(answer, QMessageBox::Yes);
    QPushButton* stream = button("Stream");
    stream->setFocus(Qt::TabFocusReason);
    FocusTakers took;
    LoopScript script;
    script.then([stream] { QTest::keyClick(stream, Qt::Key_Space); })
        .then([&] { return page->state() == VideoState::Streaming && tabs.isActiveWindow(); }, [] {});
    ASSERT_TRUE(script.run(*page));
    EXPECT_FALSE(answer.isActive()) << "the question was asked";

    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(page->isAncestorOf(focused)) << focused->metaObject()->className();
    ASSERT_FALSE(took.takers().empty());
    EXPECT_EQ(took.takers().back(), focused) << took.told().toStdString();
    EXPECT_FALSE(took.tabBarTookIt()) << took.told().toStdString();
    tabs.removeTab(0);
    page->setParent(nullptr);
}

TEST_F(VideoPageTest, CameraChoiceMessages) {
    const struct {
        const char* what;
        const char* cameras;
        std::function<void()> act;
        const char* message;
    } cases[] = {
        {"one camera and Plus", "synthetic=Logitech Cam One", [this] { button("Add camera feed")->click(); },
         "Please attach an additional camera to use the dual feed feature"},
        {"no camera and Stream", "", [this] { button("Stream")->click(); },
         "No camera's are plugged in.  Please plug at least one camera in and try again."},
        {"the same camera for both feeds", "synthetic=Logitech Cam One:synthetic=Logitech Cam Two",
         [this] {
             button("Add camera feed")->click();
             named<QComboBox>("Camera two")->setCurrentIndex(0);
         },
         "Selecting the same camera for both feeds will severly degrade performance."},
        {"settings outside streaming", "synthetic=Logitech Cam One", [this] { button("Camera one settings")->click(); },
         "You must start streaming before you can change the camera settings."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        makePage(c.cameras);
        messages.clear();
        c.act();
        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_EQ(page->state(), VideoState::Stopped);
    }
}

TEST_F(VideoPageTest, SettingsWindowMovesTheCameraWhileStreaming) {
    makePage("synthetic=Logitech Cam One");
    LoopScript script;
    script.then([&] { button("Stream")->click(); })
        .then([&] { return page->state() == VideoState::Streaming; }, [&] { button("Camera one settings")->click(); })
        .then([&] { return page->findChild<platform::CameraPropertyWindow*>() != nullptr; },
              [&] {
                  auto* window = page->findChild<platform::CameraPropertyWindow*>();
                  EXPECT_TRUE(window->isVisible());
                  for (QSlider* slider : window->findChildren<QSlider*>())
                      if (slider->accessibleName() == "Brightness") slider->setValue(201);
              });
    ASSERT_TRUE(script.run(*page));
    EXPECT_EQ(brightness(camera(0)), 201);
    EXPECT_TRUE(messages.isEmpty());
}

}  // namespace
}  // namespace quarn::test
