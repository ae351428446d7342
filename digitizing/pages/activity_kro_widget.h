#pragma once
// The session's Kro page: the fitter measures the bike part by part with the
// probe. A panel of part buttons (each with a check box that puts the part into
// a Start run), the live drawing of the bike, the notes and the components
// editor, and Stop, Start, Show Values, Load and Save. The page owns one Kro
// record; every capture derives its geometry again and redraws the bike, Show
// Values compares it with an older record, Save writes "<title>.kro" into the
// session's folder and Load replaces the record by one chosen from disk.

#include "digitizing/pages/activity_kro_parent_widget.h"
#include "digitizing/kro_probe.h"

class QCheckBox;
class QLabel;
class QTextEdit;

namespace quarn {

class ActivityKroData;
class BikeComponentWidget;
class BikeFrame;

class ActivityKroWidget : public ActivityKroParentWidget {
    Q_OBJECT

public:
    // Works on a new record for the active session's bike frame.
    explicit ActivityKroWidget(KroProbe& probe, QWidget* parent = nullptr);
    ~ActivityKroWidget() override;

    void computeResults() override;
    // Notes and components from the widgets into the record, and back.
    void updateDataFromUi();
    void updateUiFromData();

    ActivityKroData* record() const { return kroData; }

    QGridLayout* partsLayout;
    QPushButton* allPartsButton;
    QPushButton* bikePlaneButton;
    QCheckBox* bikePlaneCheck;
    QPushButton* wheelsButton;
    QCheckBox* wheelsCheck;
    QPushButton* bottomBracketButton;
    QCheckBox* bottomBracketCheck;
    QPushButton* handlebarButton;
    QCheckBox* handlebarCheck;
    QPushButton* headtubeButton;
    QCheckBox* headtubeCheck;
    QPushButton* saddleButton;
    QCheckBox* saddleCheck;
    QPushButton* gripsButton;
    QCheckBox* gripsCheck;
    QPushButton* armpadsButton;
    QCheckBox* armpadsCheck;
    QPushButton* saveButton;
    QPushButton* showValuesButton;
    QPushButton* loadButton;
    QPushButton* startButton;
    BikeComponentWidget* componentEditor;
    QLabel* notesLabel;
    QTextEdit* notesEdit;

public slots:
    void slotSetDirtyBit() override;
    void slotProfileChanged() override;

private slots:
    void slotKroAllCheckedParts();
    void slotKroFramePlane();
    void slotKroWheels();
    void slotKroBottomBracket();
    void slotKroHandleBarCenter();
    void slotKroHeadtube();
    void slotKroSaddle();
    void slotKroGrips();
    void slotKroArmpads();
    void slotSaveClicked();
    void slotCompareClicked();
    void slotSetOldKroData(ActivityKroData* oldKroData, BikeFrame* oldBikeFrame);
    void slotSetNewKroData(ActivityKroData* newKroData, BikeFrame* newBikeFrame);
    void slotLoadClicked();

private:
    // One item of a part: its prompt, its list and how it is sampled.
    struct Item {
        const char* prompt;
        int list;  // a BikePoints::List
        int minPoints;
        int spacingMm;
        bool trace;
        bool rotated;
    };
    // What a part's capture does: the view, the items, which lists a failure of
    // each item empties (indexes into `items`) and the closing texts.
    struct Part {
        double viewExtent;
        double gridStep;
        std::vector<Item> items;
        std::vector<std::vector<int>> emptiedOnFailure;  // per item: lists to empty
        const char* success;
        std::vector<const char*> failure;  // per item
    };
    // Captures a part's items in order; true when all were accepted.
    bool capturePart(const Part& part);
    void logWheelCentres();
    void buildPartsPanel(bool withArmpads);
    void markSaved();
    // Asks before unsaved work is replaced; true to go on.
    bool mayReplaceUnsavedWork();

    ActivityKroData* kroData = nullptr;
    ActivityKroData* oldKroData = nullptr;
    BikeFrame* oldBikeFrame = nullptr;
};

}  // namespace quarn
