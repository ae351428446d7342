/*
 * Builds one row for each setting in a fixed table that the camera can read, and skips the
 * settings it cannot. Each row's slider and Automatic box call write. write sends the value and
 * the flag to the camera, reads the setting back, and passes it to showSetting. showSetting
 * updates the widgets with their signals blocked, so showing a value never triggers another write.
 * The window shares ownership of the camera, which keeps the camera alive while the window is
 * open.
 */
#include "platform/gui/camera_property_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>

namespace quarn::platform {
namespace {

// The group and number go to the camera unchanged; the label is translated when its row is made.
struct Setting {
    CameraPropertyGroup group;
    int number;
    const char* label;
};

// Rows keep this order; entries the camera cannot read are left out, leaving gaps in the sequence.
constexpr Setting kSettings[] = {
    {CameraPropertyGroup::VideoProcAmp, 0, "Brightness"},
    {CameraPropertyGroup::VideoProcAmp, 1, "Contrast"},
    {CameraPropertyGroup::VideoProcAmp, 2, "Hue"},
    {CameraPropertyGroup::VideoProcAmp, 3, "Saturation"},
    {CameraPropertyGroup::VideoProcAmp, 4, "Sharpness"},
    {CameraPropertyGroup::VideoProcAmp, 5, "Gamma"},
    {CameraPropertyGroup::VideoProcAmp, 6, "Colour"},
    {CameraPropertyGroup::VideoProcAmp, 7, "White balance"},
    {CameraPropertyGroup::VideoProcAmp, 8, "Backlight compensation"},
    {CameraPropertyGroup::VideoProcAmp, 9, "Gain"},
    {CameraPropertyGroup::CameraControl, 0, "Pan"},
    {CameraPropertyGroup::CameraControl, 1, "Tilt"},
    {CameraPropertyGroup::CameraControl, 2, "Roll"},
    {CameraPropertyGroup::CameraControl, 3, "Zoom"},
    {CameraPropertyGroup::CameraControl, 4, "Exposure"},
    {CameraPropertyGroup::CameraControl, 5, "Iris"},
    {CameraPropertyGroup::CameraControl, 6, "Focus"},
    {CameraPropertyGroup::CameraControl, 19, "Light correction"},
};

}  // namespace

CameraPropertyWindow::CameraPropertyWindow(std::shared_ptr<Camera> camera, QWidget* parent)
    : QDialog(parent), camera_(std::move(camera)) {
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    const QString name = QString::fromStdString(camera_->name());
    setWindowTitle(tr("Camera Settings: %1").arg(name));
    setAccessibleName(windowTitle());
    auto* layout = new QGridLayout(this);
    for (const Setting& setting : kSettings)
        if (const auto property = camera_->readProperty(setting.group, setting.number))
            addRow(setting.group, setting.number, tr(setting.label), *property);
    // With no readable setting the window would be blank, so a note fills the first cell instead.
    if (rows_.empty()) layout->addWidget(new QLabel(tr("This camera offers no settings."), this), 0, 0);
}

void CameraPropertyWindow::addRow(CameraPropertyGroup group, int number, const QString& label,
                                  const CameraProperty& property) {
    auto* layout = static_cast<QGridLayout*>(this->layout());
    const int line = static_cast<int>(rows_.size());
    auto* caption = new QLabel(label, this);
    auto* slider = new QSlider(Qt::Horizontal, this);
    slider->setRange(property.minimum, property.maximum);
    // A reported stepping of 0 or below becomes 1, so the arrow and page keys always move the
    // slider.
    slider->setSingleStep(std::max(1, property.stepping));
    slider->setPageStep(std::max(1, property.stepping));
    slider->setAccessibleName(label);
    caption->setBuddy(slider);
    auto* value = new QLabel(this);
    // Wide enough for a five-digit negative number, so the column does not jump as the value
    // changes.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-00000")));
    // Heard as the number it shows; the object name says what it is.
    value->setObjectName(label + QStringLiteral(" value"));
    QCheckBox* automatic = nullptr;
    if (property.automaticAvailable) {
        automatic = new QCheckBox(tr("Automatic"), this);
        automatic->setAccessibleName(tr("%1: Automatic").arg(label));
    }
    layout->addWidget(caption, line, 0);
    layout->addWidget(slider, line, 1);
    layout->addWidget(value, line, 2);
    if (automatic) layout->addWidget(automatic, line, 3);
    rows_.push_back({group, number, slider, value, automatic});
    // A copy rather than a reference, because later push_backs may move rows_'s storage; the
    // lambdas below capture this copy by value.
    const Row row = rows_.back();
    showSetting(row, property);
    connect(slider, &QSlider::valueChanged, this, [this, row] { write(row); });
    if (automatic) connect(automatic, &QCheckBox::toggled, this, [this, row] { write(row); });
}

void CameraPropertyWindow::write(const Row& row) {
    // With no Automatic box the flag is always manual.
    const bool automatic = row.automatic && row.automatic->isChecked();
    camera_->writeProperty(row.group, row.number, row.slider->value(),
                           automatic ? kCameraPropertyAutomatic : kCameraPropertyManual);
    // Show what the camera holds now, whether it took the value or not.
    if (const auto property = camera_->readProperty(row.group, row.number)) showSetting(row, *property);
}

void CameraPropertyWindow::showSetting(const Row& row, const CameraProperty& property) {
    // Blocked so that setting the slider here does not emit valueChanged and start another write,
    // which would loop between write and showSetting.
    const QSignalBlocker blockSlider(row.slider);
    row.slider->setValue(property.value);
    row.value->setText(QString::number(property.value));
    // Any flags other than exactly the automatic value count as manual.
    const bool automatic = property.flags == kCameraPropertyAutomatic;
    if (row.automatic) {
        const QSignalBlocker blockBox(row.automatic);
        row.automatic->setChecked(automatic);
    }
    // While a setting is automatic its slider stays disabled, so only the box can switch it back
    // to manual.
    row.slider->setEnabled(!automatic);
}

}  // namespace quarn::platform
