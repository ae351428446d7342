#pragma once
// The picture settings of one camera in a window of their own that stays open
// beside the video: a slider for each setting the camera reports, with an
// Automatic box where the camera can set the value itself. A value the camera
// refuses springs back to the one it holds. The window deletes itself when closed.

#include "platform/camera.h"

#include <QDialog>

#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QSlider;

namespace quarn::platform {

class CameraPropertyWindow : public QDialog {
    Q_OBJECT

public:
    CameraPropertyWindow(std::shared_ptr<Camera> camera, QWidget* parent = nullptr);

private:
    struct Row {
        CameraPropertyGroup group;
        int number;
        QSlider* slider;
        QLabel* value;
        QCheckBox* automatic;  // null when the camera cannot set the value itself
    };

    void addRow(CameraPropertyGroup group, int number, const QString& label, const CameraProperty& property);
    void write(const Row& row);
    void showSetting(const Row& row, const CameraProperty& property);

    std::shared_ptr<Camera> camera_;
    std::vector<Row> rows_;
};

}  // namespace quarn::platform
