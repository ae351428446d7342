#pragma once
// The editor of a Kro activity's components: stem, handlebar, crank, pedals,
// shoes, saddle and, on time-trial and triathlon frames, the arm pad spacer.
// It starts with values chosen by the bike frame's class. It never reads or
// writes a record after construction: its owner copies the values with
// updateDataFromUi and updateUiFromData.

#include <QWidget>

class QGroupBox;
class QLineEdit;
class QScrollArea;

namespace quarn {

class ActivityKroData;
class BikeComponents;
class BikeFrame;
class NonScrollDoubleSpinBox;
class NonScrollSpinBox;

class BikeComponentWidget : public QWidget {
    Q_OBJECT

public:
    // `record` (may be null) fills the editors; otherwise they keep the starting
    // values of `bikeFrame`'s class. A null frame counts as a frame without a
    // class. Neither is owned. Without `resizable` the editor keeps its size.
    BikeComponentWidget(const ActivityKroData* record, const BikeFrame* bikeFrame, bool resizable,
                        QWidget* parent = nullptr);

    // Disables (or enables again) every editor.
    void setReadOnly(bool readOnly);

    // Shows `components`. The stem angle and length are cut toward zero; a value
    // that is not set shows the class's starting value; values outside an
    // editor's range are clamped to it.
    void updateUiFromData(const BikeComponents& components);
    // Stores every editor's value; the stem angle and length as whole numbers.
    void updateDataFromUi(BikeComponents& components) const;

signals:
    // Any editor changed, by the fitter or by the program.
    void valueChanged();

private:
    struct StartingValues {
        int stemAngle;
        int stemLength;
        double stemHeight;
        double crankLength;
        double armPadHeight;
    };
    static StartingValues startingValuesFor(const BikeFrame* bikeFrame);

    void buildEditors();
    QWidget* buildForm(bool withArmPads);
    void showStartingValues();
    void connectEditors();

    NonScrollSpinBox* stemAngleBox;
    NonScrollSpinBox* stemLengthBox;
    NonScrollDoubleSpinBox* stemHeightBox;
    QLineEdit* handlebarMakeEdit;
    QLineEdit* handlebarModelEdit;
    NonScrollDoubleSpinBox* crankLengthBox;
    QLineEdit* pedalMakeEdit;
    QLineEdit* pedalModelEdit;
    QLineEdit* shoeMakeEdit;
    QLineEdit* shoeModelEdit;
    QLineEdit* saddleMakeEdit;
    QLineEdit* saddleModelEdit;
    NonScrollDoubleSpinBox* armPadHeightBox;

    const BikeFrame* bikeFrame;
    StartingValues starting;
    QScrollArea* scrollArea;
};

}  // namespace quarn
