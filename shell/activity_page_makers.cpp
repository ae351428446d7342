#include "shell/activity_page_makers.h"

#include "core/app/display_profile.h"

#include <QCoreApplication>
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

// A plain page that only shows its title, for a screen that is not built yet.
template <typename Base>
class StandIn : public Base {
public:
    explicit StandIn(const QString& title, QWidget* parent = nullptr) : Base(parent) {
        this->activityTitle = title;
        addCaption(this, title);
    }
};

class StandInVideoPage : public StandIn<ActivityVideoPage> {
public:
    StandInVideoPage() : StandIn(QStringLiteral("Video Activity")) {}

    bool stopLoop() override {
        const bool wasClear = !stopRequested;
        stopRequested = true;
        return wasClear;
    }

    // Without frames to show, the loop starts and ends at once.
    void mainLoop() override { stopRequested = false; }

private:
    bool stopRequested = false;
};

// The report page sets no title; the caption only names the stand-in.
class StandInReportPage : public ActivityReportPage {
public:
    StandInReportPage() { addCaption(this, QStringLiteral("Report Activity")); }

    void refresh() override {}
};

}  // namespace

ActivityPageMakers standInPageMakers() {
    ActivityPageMakers makers;
    makers.assessmentCurrent = [] { return new StandIn<ActivityWidgetBase>(QStringLiteral("Assessment Activity")); };
    makers.assessmentLegacy = makers.assessmentCurrent;
    makers.kro = [] { return new StandIn<ActivityCapturePage>(QStringLiteral("Kro Activity")); };
    makers.pose = [] { return new StandIn<ActivityCapturePage>(QStringLiteral("3D Pose Activity")); };
    makers.video = [] { return new StandInVideoPage; };
    makers.report = [] { return new StandInReportPage; };
    return makers;
}

ShellPageMakers standInShellPageMakers() {
    ShellPageMakers makers;
    makers.activities = standInPageMakers();
    makers.freeMeasure = [](QWidget* parent) {
        return new StandIn<ActivityCapturePage>(QCoreApplication::translate("MainWidget", "Free Measure"), parent);
    };
    return makers;
}

}  // namespace quarn
