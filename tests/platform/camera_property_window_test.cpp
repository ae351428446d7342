// The camera settings window over a synthetic camera.

#include "platform/gui/camera_property_window.h"
#include "platform/synthetic_camera.h"
#include "tests/support/screen_reader_names.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QSlider>

namespace {

using namespace quarn::platform;

class CameraPropertyWindowTest : public ::testing::Test {
protected:
    QSlider* slider(const QString& name) {
        for (auto* s : window->findChildren<QSlider*>())
            if (s->accessibleName() == name) return s;
        return nullptr;
    }

    std::shared_ptr<SyntheticCamera> camera = std::make_shared<SyntheticCamera>("Desk", 0);
    QPointer<CameraPropertyWindow> window = new CameraPropertyWindow(camera);
    ~CameraPropertyWindowTest() override { delete window; }
};

TEST_F(CameraPropertyWindowTest, SliderWritesTheValueAndRefusedValuesSpringBack) {
    EXPECT_FALSE(window->isModal());
    QSlider* brightness = slider("Brightness");
    ASSERT_NE(brightness, nullptr);
    EXPECT_EQ(brightness->value(), 128);
    brightness->setValue(201);
    EXPECT_EQ(camera->readProperty(CameraPropertyGroup::VideoProcAmp, 0)->value, 201);

    QSlider* pan = slider("Pan");
    ASSERT_NE(pan, nullptr);
    pan->setValue(5);
    EXPECT_EQ(pan->value(), 0) << "the camera refused it";
    EXPECT_EQ(slider("Roll"), nullptr) << "only the settings the camera has";
}

TEST_F(CameraPropertyWindowTest, ValuesAreHeardAsTheNumbersTheyShow) {
    EXPECT_EQ(quarn::test::namingFaults(*window), std::vector<std::string>{});
    auto* value = window->findChild<QLabel*>(QStringLiteral("Brightness value"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(quarn::test::heard(*value, QAccessible::Name), QStringLiteral("128"));
}

TEST_F(CameraPropertyWindowTest, AutomaticBoxHandsTheValueToTheCamera) {
    QSlider* whiteBalance = slider("White balance");
    ASSERT_NE(whiteBalance, nullptr);
    QCheckBox* automatic = nullptr;
    for (auto* box : window->findChildren<QCheckBox*>())
        if (box->accessibleName() == "White balance: Automatic") automatic = box;
    ASSERT_NE(automatic, nullptr);
    EXPECT_TRUE(automatic->isChecked());
    EXPECT_FALSE(whiteBalance->isEnabled());
    automatic->setChecked(false);
    EXPECT_EQ(camera->readProperty(CameraPropertyGroup::VideoProcAmp, 7)->flags, kCameraPropertyManual);
    EXPECT_TRUE(whiteBalance->isEnabled());
}

}  // namespace
