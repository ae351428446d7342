#pragma once
// The assessment tab of a session in the legacy format: a scrolling list of
// exercise rows (nested exercises below their parent), the assessment's notes,
// goals and injuries, and Save, which writes the session's "info.assessment";
// a failed save is named on the page, with the reason, until one succeeds.
// A session without that file starts from the template "default.assessment" of
// the application-data folder, which is never written. A session file that does
// not read whole is damage: the page names it, shows what it could read without
// letting it change, and never writes it. A damaged template is named too, and
// the session starts from an empty list instead.

#include "assessment/pages/activity_assessment_widget.h"

#include <QVector>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;

namespace quarn {

class AssessmentActivityData;
class AssessmentExerciseData;
class DamagedFileNotice;
class ExerciseEvalWidget;
class SaveFailedNotice;

class ActivityAssessmentWidgetLegacy : public ActivityAssessmentWidget {
    Q_OBJECT

public:
    explicit ActivityAssessmentWidgetLegacy(QWidget* parent = nullptr);
    ~ActivityAssessmentWidgetLegacy() override;

    const AssessmentActivityData& record() const { return *record_; }
    // The rows in list order: each exercise before its children.
    const QVector<ExerciseEvalWidget*>& rows() const { return rows_; }

    QScrollArea* scrollArea;
    QLabel* notesLabel;
    QTextEdit* notesEdit;
    QLabel* goalsLabel;
    QTextEdit* goalsEdit;
    QLabel* injuriesLabel;
    QTextEdit* injuriesEdit;
    QPushButton* saveButton;
    DamagedFileNotice* damagedNotice;
    SaveFailedNotice* saveNotice;

public slots:
    void slotSaveClicked() override;
    void slotSetDirtyBit() override;

private:
    // Reads the session's file, or the template for a session without one.
    void deserializeActivity();
    void buildExerciseRows();
    void addExerciseRow(AssessmentExerciseData* exercise);

    std::unique_ptr<AssessmentActivityData> record_;
    QWidget* rowContainer;
    QVBoxLayout* rowsLayout;
    QVector<ExerciseEvalWidget*> rows_;
    bool damaged_ = false;  // the session's own file
};

}  // namespace quarn
