#include "shell/activity_page_factory.h"

#include "core/app/display_profile.h"

#include <QGridLayout>
#include <QLabel>

namespace quarn {
namespace {

// Shows the name of the page that will stand here.
void addCaption(QWidget* page, const QString& caption) {
    auto* label = new QLabel(caption, page);
    label->setFont(DisplayProfile::instance()->boldFontLarge);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QGridLayout(page);
    layout->addWidget(label, 0, 0);
}

class StandInPage : public ActivityWidgetBase {
    Q_OBJECT

public:
    StandInPage(const QString& title, QWidget* parent = nullptr) : ActivityWidgetBase(parent) {
        activityTitle = title;
        addCaption(this, title);
    }

public slots:
    void slotSetDirtyBit() { dirtyBit = true; }
};

// The legacy assessment page has the profile slot, with nothing to reread.
class StandInLegacyAssessmentPage : public StandInPage {
    Q_OBJECT

public:
    StandInLegacyAssessmentPage() : StandInPage(QStringLiteral("Assessment Activity")) {}

public slots:
    void slotProfileChanged() {}
};

// The Kro and pose pages: capture signals and the profile slot.
class StandInCapturePage : public StandInPage {
    Q_OBJECT

public:
    explicit StandInCapturePage(const QString& title) : StandInPage(title) {}

signals:
    void signalCaptureActive();
    void signalCaptureInactive();

public slots:
    void slotProfileChanged() {}
};

class StandInVideoPage : public ActivityVideoPage {
    Q_OBJECT

public:
    StandInVideoPage() {
        activityTitle = QStringLiteral("Video Activity");
        addCaption(this, activityTitle);
    }

    bool stopLoop() override {
        const bool wasClear = !stopRequested;
        stopRequested = true;
        return wasClear;
    }

    // Without frames to show, the loop starts and ends at once.
    void mainLoop() override { stopRequested = false; }

signals:
    void signalCaptureActive();
    void signalCaptureInactive();

private:
    bool stopRequested = false;
};

// The report page sets no title; the caption only names the stand-in.
class StandInReportPage : public ActivityReportPage {
    Q_OBJECT

public:
    StandInReportPage() { addCaption(this, QStringLiteral("Report Activity")); }

    void refresh() override {}
};

}  // namespace

ActivityPageMakers standInPageMakers() {
    ActivityPageMakers makers;
    makers.assessmentCurrent = [] { return new StandInPage(QStringLiteral("Assessment Activity")); };
    makers.assessmentLegacy = [] { return new StandInLegacyAssessmentPage; };
    makers.kro = [] { return new StandInCapturePage(QStringLiteral("Kro Activity")); };
    makers.pose = [] { return new StandInCapturePage(QStringLiteral("3D Pose Activity")); };
    makers.video = [] { return new StandInVideoPage; };
    makers.report = [] { return new StandInReportPage; };
    return makers;
}

ActivityPageMakers& activityPageMakers() {
    static ActivityPageMakers makers = standInPageMakers();
    return makers;
}

ActivityWidgetBase* makeStandInPage(const QString& title, QWidget* parent) {
    return new StandInPage(title, parent);
}

}  // namespace quarn

#include "activity_page_factory.moc"
