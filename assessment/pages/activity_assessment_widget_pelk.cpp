/*
 * Hosts the current-format assessment: one AssessmentWidgetPelk per description from
 * assessmentPages(), stacked and chosen through the title box or Prev and Next. The widget is
 * itself the record of the session's assessment file. serialize and deserialize hand each page its
 * element through writeAssessment and readAssessment, by page index. Every page change and every
 * page turn asks the CoalescedSave for a save, which later runs save(). Hiding the tab and
 * destruction flush a pending save. A damaged file disables the stack and blocks every write.
 */
#include "assessment/pages/activity_assessment_widget_pelk.h"

#include "assessment/coalesced_save.h"
#include "assessment/page_element.h"
#include "assessment/pages/assessment_widget_pelk.h"
#include "assessment/pelk_assessment.h"
#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/file_name_check.h"
#include "core/records/record_file_state.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "shell/damaged_file_notice.h"
#include "shell/save_failed_notice.h"

#include <QComboBox>
#include <QDebug>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace quarn {

namespace {

QString activeSessionFolder() {
    const Session* session = GlobalData::instance()->activeSession;
    return session != nullptr ? folderOfFile(toQString(session->file_name())) : QString();
}

}  // namespace

ActivityAssessmentWidgetPelk::ActivityAssessmentWidgetPelk(QWidget* parent)
    : ActivityAssessmentWidget(1, parent),
      KZ::serializable_base("Assessment"),
      saver_(new CoalescedSave([this] { save(); }, saveIntervalMs, this)) {
    const QString folder = activeSessionFolder();
    // Without an active session no file name is set.
    if (!folder.isEmpty()) set_file_name(toString8(pelkAssessmentPath(folder)));

    const QFont& titleFont = DisplayProfile::instance()->displayFont(1);
    titleComboBox = new QComboBox(this);
    titleComboBox->setFont(titleFont);
    titleComboBox->setEditable(true);
    titleComboBox->lineEdit()->setReadOnly(true);
    titleComboBox->lineEdit()->setAlignment(Qt::AlignHCenter);
    titleComboBox->lineEdit()->setFont(titleFont);
    titleComboBox->lineEdit()->setAccessibleName(tr("Assessment Page"));

    nextButton = new QPushButton(tr("Next"), this);
    prevButton = new QPushButton(tr("Prev"), this);
    helpButton = new QPushButton(tr("Help"), this);
    nextButton->setEnabled(false);
    prevButton->setEnabled(false);
    stack = new QStackedWidget(this);
    stack->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // pages_ keeps the order of assessmentPages(), so a page index means the same thing in the
    // stack, the title box and the read and write callbacks.
    for (const PageDescription* description : assessmentPages()) {
        auto* page = new AssessmentWidgetPelk(*description);
        stack->addWidget(page);
        pages_.push_back(page);
    }
    damagedNotice = new DamagedFileNotice(this);
    saveNotice = new SaveFailedNotice(this);
    // A missing file leaves every page empty; a damaged one shows what it held,
    // but nothing on the pages can change it.
    const RecordFileState state = readRecordFile(*this);
    damaged_ = state.isDamaged();
    damagedNotice->showState(state);
    stack->setEnabled(!damaged_);
    for (AssessmentWidgetPelk* page : pages_)
        connect(page, &AssessmentWidgetPelk::signalModified, this, &ActivityAssessmentWidgetPelk::slotSaveClicked);
    buildTitleList();
    layOut();
}

ActivityAssessmentWidgetPelk::~ActivityAssessmentWidgetPelk() {
    saver_->flush();
}

void ActivityAssessmentWidgetPelk::buildTitleList() {
    for (AssessmentWidgetPelk* page : pages_) titleComboBox->addItem(page->title());
    connect(nextButton, &QPushButton::clicked, this, &ActivityAssessmentWidgetPelk::nextButtonClicked);
    connect(prevButton, &QPushButton::clicked, this, &ActivityAssessmentWidgetPelk::prevButtonClicked);
    connect(titleComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ActivityAssessmentWidgetPelk::titleComboBoxChanged);
    connect(helpButton, &QPushButton::clicked, this, &ActivityAssessmentWidgetPelk::slotHelpButtonClicked);
    // Next is enabled only when there is a page to show. Prev stays disabled on the first page.
    if (stack->count() > 0) nextButton->setEnabled(true);
    stack->setCurrentIndex(0);
}

void ActivityAssessmentWidgetPelk::layOut() {
    auto* grid = new QGridLayout(this);
    grid->addWidget(titleComboBox, 0, 0, 1, 9, Qt::AlignHCenter);
    grid->addWidget(helpButton, 0, 9);
    grid->addWidget(stack, 1, 0, 9, 10);
    grid->addWidget(damagedNotice, 10, 0, 1, 10);
    grid->addWidget(saveNotice, 11, 0, 1, 10);
    grid->addWidget(prevButton, 12, 0, 1, 5, Qt::AlignLeft);
    grid->addWidget(nextButton, 12, 5, 1, 5, Qt::AlignRight);
}

AssessmentWidgetPelk* ActivityAssessmentWidgetPelk::currentPage() const {
    return qobject_cast<AssessmentWidgetPelk*>(stack->currentWidget());
}

QString ActivityAssessmentWidgetPelk::textOfParam(int code, int a, int b) const {
    // A code that no page is routed to answers "Unknown Parameter: " and the code here, without
    // asking any page.
    const int page = routedPage(code);
    if (page < 0) return unknownParameterText(code);
    return pages_[static_cast<std::size_t>(page)]->textOfParam(code, a, b);
}

KZ::status ActivityAssessmentWidgetPelk::serialize(KZ::serializer& out) const {
    return writeAssessment(out, [this](int page) { return pages_[static_cast<std::size_t>(page)]->values(); });
}

KZ::status ActivityAssessmentWidgetPelk::deserialize(KZ::deserializer& in) {
    return readAssessment(in, [this](int page, KZ::deserializer& pageIn) {
        pages_[static_cast<std::size_t>(page)]->deserialize(pageIn);
    });
}

void ActivityAssessmentWidgetPelk::slotSaveClicked() { saver_->request(); }

void ActivityAssessmentWidgetPelk::save() {
    if (damaged_) return;
    // The write-failure hook logs a failed write; the page names it and stays
    // listed as unsaved until a later save succeeds.
    const KZ::file_result saved = write_file_result();
    saveNotice->showResult(saved);
    dirtyBit = !saved;
}

void ActivityAssessmentWidgetPelk::slotSetDirtyBit() { dirtyBit = true; }

void ActivityAssessmentWidgetPelk::slotHelpButtonClicked() {
    if (AssessmentWidgetPelk* page = currentPage()) page->slotHelpButtonClicked();
}

void ActivityAssessmentWidgetPelk::nextButtonClicked() {
    // Setting the title box's index runs titleComboBoxChanged, which switches the stack and
    // updates the buttons; from index 2, Next selects index 3. The buttons are disabled at the
    // ends, which keeps the index in range.
    titleComboBox->setCurrentIndex(stack->currentIndex() + 1);
    // Turning a page also requests a save, coalesced with any pending one.
    slotSaveClicked();
}

void ActivityAssessmentWidgetPelk::prevButtonClicked() {
    titleComboBox->setCurrentIndex(stack->currentIndex() - 1);
    slotSaveClicked();
}

void ActivityAssessmentWidgetPelk::titleComboBoxChanged(int newIndex) {
    stack->setCurrentIndex(newIndex);
    const int shown = stack->currentIndex();
    const bool several = stack->count() > 1;
    // For example, with 5 pages, index 0 disables Prev and index 4 disables Next; with one page
    // both stay disabled.
    prevButton->setEnabled(shown != 0 && several);
    nextButton->setEnabled(shown != stack->count() - 1 && several);
}

void ActivityAssessmentWidgetPelk::hideEvent(QHideEvent* event) {
    // Flushing before hiding means leaving the tab writes any pending change at once.
    saver_->flush();
    ActivityAssessmentWidget::hideEvent(event);
}

void ActivityAssessmentWidgetPelk::resizeEvent(QResizeEvent* event) {
    qDebug() << "ActivityAssessmentWidgetPelk::resizeEvent";
    ActivityAssessmentWidget::resizeEvent(event);
}

}  // namespace quarn
