#pragma once
// The smallest page on the probe capture machinery: a free-measure drawing, one
// action button and Stop, and counters for what the page is asked to do.

#include "digitizing/pages/activity_kro_parent_widget.h"
#include "digitizing/pages/kro_grid_free_measure_drawing.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPushButton>

namespace quarn::test {

class KroCapturePage : public ActivityKroParentWidget {
public:
    explicit KroCapturePage(KroProbe& probe) : ActivityKroParentWidget(probe) {
        drawing = new KroGridFreeMeasureDrawing(this);
        drawing->setMinimumSize(300, 300);
        actionButton = new QPushButton(QStringLiteral("Start"), this);
        captureDisabledButtons->addButton(actionButton);
        pageLayout->addWidget(drawing, 0, 0, 1, 2);
        pageLayout->addWidget(stopButton, 1, 0);
        pageLayout->addWidget(actionButton, 1, 1);
        enableButtonsAfterCapture();
        resize(400, 400);
    }

    void computeResults() override { ++resultsComputed; }
    void slotSetDirtyBit() override {
        dirtyBit = true;
        ++dirtyMarks;
    }

    QPushButton* actionButton;
    int resultsComputed = 0;
    int dirtyMarks = 0;
};

}  // namespace quarn::test
