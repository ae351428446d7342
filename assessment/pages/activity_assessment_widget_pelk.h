#pragma once
// The assessment tab of a session in the current format: a title list with Prev,
// Next and Help over the stack of assessment pages. The whole assessment is the
// session's "pelk.assessment", read when the page is built and saved after every
// change; the saves of a burst of key strokes are spaced out. A failed save is
// named on the page, with the reason, and leaves the page marked as holding
// unsaved changes until a save succeeds; the next change tries again. A
// file that does not read whole is damage: the tab names it, shows what it could
// read without letting it change, and never writes the file.

#include "assessment/pages/activity_assessment_widget.h"
#include "foundation/serializable.h"

#include <vector>

class QComboBox;
class QPushButton;
class QStackedWidget;

namespace quarn {

class AssessmentWidgetPelk;
class CoalescedSave;
class DamagedFileNotice;
class SaveFailedNotice;

class ActivityAssessmentWidgetPelk : public ActivityAssessmentWidget, public KZ::serializable_base {
    Q_OBJECT

public:
    // Needs an active session; its folder holds the file.
    explicit ActivityAssessmentWidgetPelk(QWidget* parent = nullptr);
    ~ActivityAssessmentWidgetPelk() override;

    // The shortest time between two saves.
    static constexpr int saveIntervalMs = 200;

    // The text of a report code; the two further numbers go to the page unchanged.
    QString textOfParam(int code, int a = 1, int b = 1) const;

    // The pages in the order of the title list.
    const std::vector<AssessmentWidgetPelk*>& pages() const { return pages_; }
    AssessmentWidgetPelk* currentPage() const;

    QComboBox* titleComboBox;
    QPushButton* helpButton;
    QPushButton* nextButton;
    QPushButton* prevButton;
    QStackedWidget* stack;
    DamagedFileNotice* damagedNotice;
    SaveFailedNotice* saveNotice;

    KZ::status serialize(KZ::serializer& out) const override;
    KZ::status deserialize(KZ::deserializer& in) override;

public slots:
    // Saves, spaced out from the last save; a waiting save is written when the page
    // is hidden or destroyed.
    void slotSaveClicked() override;
    void slotSetDirtyBit() override;
    void slotHelpButtonClicked();
    void nextButtonClicked();
    void prevButtonClicked();
    void titleComboBoxChanged(int newIndex);

protected:
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildTitleList();
    void layOut();
    void save();

    std::vector<AssessmentWidgetPelk*> pages_;
    CoalescedSave* saver_;
    bool damaged_ = false;
};

}  // namespace quarn
