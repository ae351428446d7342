/*
 * Builds the report page and runs it. The constructor makes the buttons, reads the session
 * folder's Kro records, builds the summary column and a scrolling column of part grids, and places
 * both in the page grid. The Kro, bilateral and snapshot rows live in three vectors. The vectors
 * own their records and hold raw pointers to their check boxes; clearRows deletes both together
 * and refresh rebuilds the Kro rows. The summary edit writes the session record at each change
 * unless checkSessionFile found the file damaged. Creating a report asks for a file through
 * askReportFile, then hands pointers to the ticked rows' records to makeReport.
 */
#include "reports/pages/activity_report_widget.h"

#include "reports/pages/elided_label.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/activity_kro_data.h"
#include "core/records/file_name_check.h"
#include "core/records/record_file_state.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"
#include "platform/gui/file_dialog.h"
#include "platform/gui/keyboard_walk.h"
#include "platform/gui/message_box.h"
#include "reports/motion_pair.h"
#include "reports/pages/create_bilateral_report_dialog.h"
#include "reports/pages/create_snapshot_report_dialog.h"
#include "reports/pages/report_creation.h"
#include "reports/pages/summary_selection_window.h"
#include "reports/report_plan.h"
#include "reports/snapshot_pair.h"
#include "shell/damaged_file_notice.h"
#include "shell/damaged_row.h"
#include "shell/save_failed_notice.h"

#include <QCheckBox>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTextEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace quarn {

namespace {

// An index into the display profile's fonts: this page uses 2 for rows and the wide buttons, 3 for
// the load buttons and 6 for headings.
const QFont& displayFont(int index) {
    return DisplayProfile::instance()->displayFont(index);
}

// The folder of the active session's file; empty without a stored session.
QString sessionFolder() {
    const Session* session = GlobalData::instance()->activeSession;
    if (!session || session->file_name().empty()) return QString();
    return QFileInfo(toQString(session->file_name())).absolutePath();
}

// The name a new report is offered under: the client's name and the session's
// date, with what no file name may hold left out.
QString proposedReportName(const Session* session) {
    QStringList parts;
    // The client part is left out without a session or a client, and the date part without a valid
    // start time; with neither, the name is just the extension.
    if (session != nullptr && session->client() != nullptr) {
        const UserClient* client = session->client();
        // Joining and then simplifying leaves no stray blank when either name is empty.
        parts << QStringList{client->firstName, client->lastName}.join(QLatin1Char(' ')).simplified();
    }
    if (session != nullptr && session->startTime.isValid()) parts << session->startTime.date().toString(Qt::ISODate);
    QString name;
    // Each character is tested on its own, and only the ForbiddenCharacter and ControlCharacter
    // verdicts drop it; any other problem is left to the whole-name test below.
    for (const QChar c : parts.join(QLatin1Char(' '))) {
        const FileNameProblem problem = fileNameProblem(QString(c));
        if (problem != FileNameProblem::ForbiddenCharacter && problem != FileNameProblem::ControlCharacter) name += c;
    }
    // simplified() folds into one the run of blanks that a dropped character can leave between two
    // words.
    name = name.simplified() + QStringLiteral(".pdf");
    // Falls back to Report.pdf whenever isValidFileName rejects the built name.
    return isValidFileName(name) ? name : QStringLiteral("Report.pdf");
}

// Where the save dialog opens: the folder of the last report when it is still
// there, else the session's folder, with the proposed name.
QString reportFileProposal(const UserOperator* fitter, const Session* session) {
    QString folder;
    if (fitter != nullptr && !fitter->reportPDFLocation.isEmpty()) {
        const QFileInfo last(fitter->reportPDFLocation);
        // Only the folder must still exist; the last report file itself may have been moved or
        // deleted.
        if (last.absoluteDir().exists()) folder = last.absolutePath();
    }
    if (folder.isEmpty()) folder = sessionFolder();
    const QString name = proposedReportName(session);
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

}  // namespace

// The buttons are made first because populateReportItems, through checkSessionFile, enables or
// disables the load buttons. getSessionKroActivities fills kroRows before populateReportItems
// shows them, and pageGrid must exist before arrangeLayout.
ActivityReportWidget::ActivityReportWidget(QWidget* parent) : ActivityReportPage(parent) {
    createReportButton = makeButton(tr("Create Report"), 2);
    addBilateralReportButton = makeButton(tr("Add Bilateral Report"), 2);
    addSnapshotReportButton = makeButton(tr("Add Snapshot Report"), 2);
    loadTextTemplateAButton = makeButton(tr("Load A"), 3);
    loadTextTemplateBButton = makeButton(tr("Load B"), 3);
    loadTextTemplateCButton = makeButton(tr("Load C"), 3);
    openSessionFolderButton = makeButton(tr("Open Session Folder"), 2);
    loadSummaryButton = makeButton(tr("Load Summary"), 3);
    pageGrid = new QGridLayout(this);

    getSessionKroActivities();
    populateReportItems();
    arrangeLayout();

    connect(createReportButton, &QPushButton::clicked, this, &ActivityReportWidget::slotCreateReportButtonClicked);
    connect(addBilateralReportButton, &QPushButton::clicked, this,
            &ActivityReportWidget::slotAddBilateralReportButtonClicked);
    connect(addSnapshotReportButton, &QPushButton::clicked, this,
            &ActivityReportWidget::slotAddSnapshotReportButtonClicked);
    connect(loadTextTemplateAButton, &QPushButton::clicked, this, &ActivityReportWidget::slotLoadTextTemplateAClicked);
    connect(loadTextTemplateBButton, &QPushButton::clicked, this, &ActivityReportWidget::slotLoadTextTemplateBClicked);
    connect(loadTextTemplateCButton, &QPushButton::clicked, this, &ActivityReportWidget::slotLoadTextTemplateCClicked);
    connect(openSessionFolderButton, &QPushButton::clicked, this,
            &ActivityReportWidget::slotOpenSessionFolderButtonClicked);
    connect(loadSummaryButton, &QPushButton::clicked, this, &ActivityReportWidget::slotLoadSummaryButtonClicked);
    // Runs after the layout is complete, so the tab order follows where the widgets sit.
    platform::orderTabsByLayout(*this);
}

ActivityReportWidget::~ActivityReportWidget() = default;

// The button is parented to the page at once; arrangeLayout places it in the page grid later.
QPushButton* ActivityReportWidget::makeButton(const QString& text, int font) {
    auto* button = new QPushButton(text, this);
    button->setFont(displayFont(font));
    button->setAccessibleName(text);
    return button;
}

// Usable only once populateReportItems has created partsColumn.
QLabel* ActivityReportWidget::makeHeading(const QString& text) {
    auto* heading = new QLabel(text);
    heading->setFont(displayFont(6));
    partsColumn->addWidget(heading);
    return heading;
}

QGridLayout* ActivityReportWidget::addPartGrid() {
    auto* grid = new QGridLayout;
    partsColumn->addLayout(grid);
    return grid;
}

// The box carries the text as its accessible name because the visible text sits in a separate
// label, which names the box as its buddy.
QCheckBox* ActivityReportWidget::addPartRow(QGridLayout* grid, int row, const QString& text, const QFont& font,
                                            const QString& details) {
    auto* box = new QCheckBox;
    box->setAccessibleName(text);
    auto* label = new ElidedLabel(text);
    label->setBuddy(box);
    label->setFont(font);
    label->setDetails(details);
    grid->addWidget(box, row, 0, Qt::AlignCenter);
    grid->addWidget(label, row, 1, 1, 9, Qt::AlignLeft);
    return box;
}

void ActivityReportWidget::getSessionKroActivities() {
    // Rows are rebuilt from scratch, so a session without a stored file ends with none.
    kroRows.clear();
    const QString folder = sessionFolder();
    if (folder.isEmpty()) return;
    // activeSession is set here, since sessionFolder returned a folder.
    BikeFrame* bikeFrame = GlobalData::instance()->activeSession->bikeFrame();
    static const QRegularExpression kroName(QStringLiteral("\\A.*.kro\\z"));
    // Files come sorted by name, which sets the order of the Kro rows; only names that the pattern
    // matches in full are read.
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        if (!kroName.match(name).hasMatch()) continue;
        const QString path = folder + QLatin1Char('/') + name;
        // Each record is built against the session's bike frame.
        auto record = std::make_unique<ActivityKroData>(bikeFrame);
        record->set_file_name(toString8(path));
        KroRow row;
        // The box stays null until showKroRows makes it, so no box of kroRows may be read before
        // then.
        row.box = nullptr;
        row.read = record->read_file_result();
        // A damaged record is logged here and named by its row.
        if (!DamagedRow::of(row.read)) record->geometry().DeriveGeometryFromData(record->bikePoints);
        row.record = std::move(record);
        kroRows.push_back(std::move(row));
    }
}

void ActivityReportWidget::showKroRows() {
    // One counter serves both kinds of row, so a damaged record keeps its place in file-name
    // order.
    int row = 0;
    for (KroRow& kro : kroRows) {
        if (kro.read.ok()) {
            kro.box = addPartRow(kroGrid, row++, kro.record->title, displayFont(2));
            continue;
        }
        const DamagedRow damage(kro.read);
        kro.box = addPartRow(kroGrid, row++, damage.line(), displayFont(2), damage.description());
        // A damaged record's box is disabled and never ticked, which keeps the record out of any
        // report.
        kro.box->setEnabled(false);
        damage.describe(*kro.box);
    }
}

void ActivityReportWidget::populateReportItems() {
    fitSummaryBox = new QCheckBox;
    fitSummaryBox->setChecked(true);
    fitSummaryBox->setEnabled(false);  // the summary is always part of the report
    fitSummaryLabel = new QLabel(tr("Fit Summary: "));
    fitSummaryLabel->setFont(displayFont(2));
    fitSummaryBox->setAccessibleName(tr("Fit Summary"));
    fitSummaryEdit = new QTextEdit;
    fitSummaryEdit->setAccessibleName(tr("Fit Summary"));
    fitSummaryLabel->setBuddy(fitSummaryEdit);
    const Session* session = GlobalData::instance()->activeSession;
    // Without a session the summary starts empty.
    if (session) fitSummaryEdit->setPlainText(session->postSessionNotes);
    // Connected only after the first fill, so loading the notes does not write the session file
    // back.
    connect(fitSummaryEdit, &QTextEdit::textChanged, this, &ActivityReportWidget::slotSummaryTextChanged);
    summaryNotice = new DamagedFileNotice(this);
    summarySaveNotice = new SaveFailedNotice(this);
    // Needs the two notices and the load buttons to exist already; on a damaged file it also makes
    // the edit read-only.
    checkSessionFile();
    fitSummaryGrid = new QGridLayout;
    fitSummaryGrid->addWidget(fitSummaryBox, 0, 0);
    fitSummaryGrid->addWidget(fitSummaryLabel, 0, 1, 1, 20);
    // The edit spans rows 1 to 50, so the two notices sit below it at rows 51 and 52.
    fitSummaryGrid->addWidget(fitSummaryEdit, 1, 1, 50, 20);
    fitSummaryGrid->addWidget(summaryNotice, 51, 1, 1, 20);
    fitSummaryGrid->addWidget(summarySaveNotice, 52, 1, 1, 20);

    partsArea = new QScrollArea(this);
    partsArea->setWidgetResizable(true);
    partsWidget = new QWidget;
    partsColumn = new QVBoxLayout(partsWidget);

    makeHeading(tr("Cover Page"));
    coverBox = addPartRow(addPartGrid(), 0, tr("Cover Page"), displayFont(2));
    coverBox->setChecked(true);
    coverBox->setEnabled(false);  // every report opens with its cover
    makeHeading(tr("Assessment"));
    QGridLayout* assessmentGrid = addPartGrid();
    assessmentBox = addPartRow(assessmentGrid, 0, tr("Physical Assessment"), displayFont(2));
    // The label is read back from cell (0, 1), where addPartRow put it, so that
    // showAssessmentAvailability can change its text; it must be found before that call.
    assessmentLabel = qobject_cast<ElidedLabel*>(assessmentGrid->itemAtPosition(0, 1)->widget());
    // Ticked before the check, which unticks and disables it when the session has no assessment.
    assessmentBox->setChecked(true);
    showAssessmentAvailability();
    makeHeading(tr("Kros"));
    // These three grids start empty; showKroRows and addPairRow fill them, and clearRows empties
    // them.
    kroGrid = addPartGrid();
    makeHeading(tr("3D Bilateral Pose Reports"));
    bilateralGrid = addPartGrid();
    makeHeading(tr("Snapshots"));
    snapshotGrid = addPartGrid();
    makeHeading(tr("Measurement Definitions"));
    QGridLayout* definitions = addPartGrid();
    kroDefinitionsBox = addPartRow(definitions, 0, tr("Kro Measurement Definitions"), displayFont(2));
    poseDefinitionsBox = addPartRow(definitions, 1, tr("Pose Measurement Definitions"), displayFont(2));
    // The stretch keeps the sections packed at the top of the scroll area.
    partsColumn->addStretch(1);

    // Only now that kroGrid exists can the Kro rows be placed.
    showKroRows();
    // Set after the column is filled; widgetResizable lets the column widen with the area.
    partsArea->setWidget(partsWidget);
}

void ActivityReportWidget::arrangeLayout() {
    // The parts area fills columns 0 to 19 over rows 0 to 18. The load buttons take columns 21 to
    // 23, the summary starts at column 24, and the wide buttons share row 19.
    pageGrid->addWidget(partsArea, 0, 0, 19, 20);
    pageGrid->addWidget(addBilateralReportButton, 19, 0, 1, 5);
    pageGrid->addWidget(addSnapshotReportButton, 19, 6, 1, 5);
    pageGrid->addWidget(createReportButton, 19, 31, 1, 5);
    pageGrid->addWidget(openSessionFolderButton, 19, 36, 1, 5);
    pageGrid->addLayout(fitSummaryGrid, 0, 24, 10, 17, Qt::AlignTop);
    pageGrid->addWidget(loadTextTemplateAButton, 0, 21, 1, 3, Qt::AlignTop);
    pageGrid->addWidget(loadTextTemplateBButton, 1, 21, 1, 3, Qt::AlignTop);
    pageGrid->addWidget(loadTextTemplateCButton, 2, 21, 1, 3, Qt::AlignTop);
    pageGrid->addWidget(loadSummaryButton, 3, 21, 1, 3, Qt::AlignTop);
}

void ActivityReportWidget::showAssessmentAvailability() {
    const bool saved = sessionHasAssessment(sessionFolder());
    // Re-ticks only a box that was disabled, that is, when an assessment has newly appeared; a box
    // the fitter unticked while it was enabled stays unticked. At first the box is enabled and
    // ticked, so a saved assessment leaves it ticked.
    if (saved && !assessmentBox->isEnabled()) assessmentBox->setChecked(true);
    if (!saved) assessmentBox->setChecked(false);
    assessmentBox->setEnabled(saved);
    assessmentLabel->setWholeText(saved ? tr("Physical Assessment")
                                        : tr("Physical Assessment: no assessment is saved in this session"));
    assessmentBox->setAccessibleDescription(saved ? QString() : tr("No assessment is saved in this session."));
}

void ActivityReportWidget::clearRows() {
    for (QGridLayout* grid : {kroGrid, bilateralGrid, snapshotGrid}) {
        // takeAt(0) removes the first item each time until none is left; deleting each widget
        // frees both the boxes and the labels.
        while (QLayoutItem* item = grid->takeAt(0)) {
            delete item->widget();
            delete item;
        }
    }
    // The rows' box pointers point at deleted widgets from here on, so the vectors are emptied
    // right after; this also frees the records and pairs they own.
    kroRows.clear();
    bilateralRows.clear();
    snapshotRows.clear();
}

void ActivityReportWidget::refresh() {
    // Added bilateral and snapshot rows are dropped here; only the Kro rows come back, read again
    // from the folder.
    clearRows();
    getSessionKroActivities();
    showKroRows();
    showAssessmentAvailability();
    const Session* session = GlobalData::instance()->activeSession;
    // Runs before the text is set, so the write that the new text triggers sees whether the file
    // is damaged.
    checkSessionFile();
    // The edit's change writes the session file again.
    fitSummaryEdit->setPlainText(session ? session->postSessionNotes : QString());
    // The rows were replaced, so the tab order is rebuilt.
    platform::orderTabsByLayout(*this);
}

QString ActivityReportWidget::askReportFile() {
    const QStringList unsaved = GlobalData::instance()->unsavedActivities();
    if (!unsaved.isEmpty()) {
        QString text = tr("The current session contains unsaved data in the following activities:\n");
        for (const QString& title : unsaved) text += QStringLiteral("\n- ") + title;
        text += tr("\n\nAre you sure you want to create a report without these changes?");
        platform::MessageBoxRequest request;
        request.text = text;
        request.buttons = QMessageBox::Yes | QMessageBox::Cancel;
        request.defaultButton = QMessageBox::Cancel;
        // Cancel is the default, and any answer but Yes stops the run before a file is asked for.
        if (platform::showMessageBox(request) != QMessageBox::Yes) return QString();
    }

    UserOperator* fitter = GlobalData::instance()->currentOperator;
    platform::SaveFileRequest where;
    where.parent = this;
    where.caption = tr("Where would you like to save the report?");
    where.directory = reportFileProposal(fitter, GlobalData::instance()->activeSession);
    where.filter = tr("PDF (*.pdf)");
    QString chosen = platform::askSaveFileName(where);
    // An empty name means the dialog was cancelled.
    if (chosen.isEmpty()) return QString();
    // The desktop's dialog does not add the extension the filter names.
    if (!chosen.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) chosen += QStringLiteral(".pdf");
    // The merger writes the report beside the chosen file under a longer
    // temporary name first: a name without room for it would fail the run only
    // at its very end, after every page was made.
    const int nameBytes = QFile::encodeName(QFileInfo(chosen).fileName()).size();
    // The limit counts bytes of the name in the local file encoding, so names with multi-byte
    // characters reach it sooner.
    if (nameBytes > kMaxRecordFileNameBytes) {
        qWarning().noquote() << "ActivityReportWidget: refused a report file name of" << nameBytes << "bytes";
        // Example: a name 3 bytes over the limit gives over = 3 and the warning reads "3 bytes";
        // exactly 1 over uses the singular.
        const int over = nameBytes - kMaxRecordFileNameBytes;
        platform::showWarning(
            this, tr("Report name too long"),
            tr("The report can not be saved as\n%1\n\nIts name is %2 too long: a report's file name may use at most "
               "%3 bytes, and this one has %4. Please choose a shorter name.")
                .arg(QDir::toNativeSeparators(chosen), over == 1 ? tr("1 byte") : tr("%1 bytes").arg(over),
                     QString::number(kMaxRecordFileNameBytes), QString::number(nameBytes)));
        return QString();
    }

    // The next report starts where this one went.
    if (fitter) {
        // Remembered before the report is made, so the next run offers this place even if this one
        // fails. A failed write of the operator file is only logged, and the run goes on.
        fitter->reportPDFLocation = chosen;
        if (!fitter->write_file().is_okay()) {
            qDebug().noquote() << "ActivityReportWidget::askReportFile"
                               << QStringLiteral(" Error writing the operator file: ") + toQString(fitter->file_name());
        }
    }
    return chosen;
}

void ActivityReportWidget::slotCreateReportButtonClicked() {
    const QString pdfPath = askReportFile();
    if (pdfPath.isEmpty()) return;
    // The contents hold raw pointers into the rows, which stay owned by the page while makeReport
    // runs.
    ReportContents contents;
    contents.assessment = assessmentBox->isChecked();
    for (const KroRow& row : kroRows) {
        // Every Kro row has a box here, since showKroRows ran for each row after it was read.
        if (row.box->isChecked()) contents.kros.push_back(row.record.get());
    }
    for (const Row<MotionPair>& row : bilateralRows) {
        if (row.box->isChecked()) contents.bilaterals.push_back(row.record.get());
    }
    for (const Row<SnapshotPair>& row : snapshotRows) {
        if (row.box->isChecked()) contents.snapshots.push_back(row.record.get());
    }
    contents.kroDefinitions = kroDefinitionsBox->isChecked();
    contents.poseDefinitions = poseDefinitionsBox->isChecked();
    makeReport(this, pdfPath, contents);
}

void ActivityReportWidget::slotSummaryTextChanged() {
    Session* session = GlobalData::instance()->activeSession;
    // With no session or a damaged file nothing is stored; this also covers the setPlainText in
    // refresh.
    if (!session || sessionFileDamaged) return;
    session->postSessionNotes = fitSummaryEdit->toPlainText();
    // The whole session record is written on every change to the text, so each keystroke is one
    // write.
    const KZ::file_result written = session->write_file_result();
    if (!written) {
        qDebug().noquote() << "ActivityReportWidget::slotSummaryTextChanged"
                           << QStringLiteral(" Error writing the session file: ") + toQString(written.text());
    }
    // A summary that did not reach the file is unsaved work: the page says so
    // until a write succeeds, and closing the session or the program asks
    // about it under this page's name.
    summarySaveNotice->showResult(written);
    dirtyBit = !written;
    activityTitle = written ? QString() : tr("Fit Summary");
}

void ActivityReportWidget::checkSessionFile() {
    const Session* session = GlobalData::instance()->activeSession;
    // Without a session the state is missing, and the notice then shows that state.
    const RecordFileState state = session ? checkRecordFile<Session>(toQString(session->file_name()), nullptr, nullptr)
                                          : RecordFileState::missing();
    sessionFileDamaged = state.isDamaged();
    summaryNotice->showState(state);
    // The read-only edit and the disabled load buttons together leave no way to change the text
    // while the file is damaged.
    fitSummaryEdit->setReadOnly(sessionFileDamaged);
    for (QPushButton* button : {loadTextTemplateAButton, loadTextTemplateBButton, loadTextTemplateCButton,
                                loadSummaryButton}) {
        button->setEnabled(!sessionFileDamaged);
    }
}

void ActivityReportWidget::putIntoSummary(const QString& text) {
    if (sessionFileDamaged) return;
    // An empty summary takes the text without a question.
    if (fitSummaryEdit->toPlainText().isEmpty()) {
        fitSummaryEdit->setPlainText(text);
        return;
    }
    platform::MessageBoxRequest request;
    request.icon = QMessageBox::Warning;
    request.title = tr("Loading predefined text");
    request.text = tr("There is already text in this field, would you like to overwrite, append, or cancel?");
    request.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // Yes and No are relabelled, so Yes overwrites and No appends; Cancel, or closing the box,
    // leaves the text as it was.
    request.buttonTexts = {{QMessageBox::Yes, tr("Overwrite")},
                           {QMessageBox::No, tr("Append")},
                           {QMessageBox::Cancel, tr("Cancel")}};
    switch (platform::showMessageBox(request)) {
    case QMessageBox::Yes:
        fitSummaryEdit->setPlainText(text);
        break;
    case QMessageBox::No:
        // Appended text starts on its own line; each setPlainText here fires textChanged and so
        // stores the session.
        fitSummaryEdit->setPlainText(fitSummaryEdit->toPlainText() + QLatin1Char('\n') + text);
        break;
    default:
        break;
    }
}

void ActivityReportWidget::slotLoadTextTemplateAClicked() {
    // Without a current operator the button does nothing.
    if (const UserOperator* fitter = GlobalData::instance()->currentOperator) putIntoSummary(fitter->predefinedTextA);
}

void ActivityReportWidget::slotLoadTextTemplateBClicked() {
    if (const UserOperator* fitter = GlobalData::instance()->currentOperator) putIntoSummary(fitter->predefinedTextB);
}

void ActivityReportWidget::slotLoadTextTemplateCClicked() {
    if (const UserOperator* fitter = GlobalData::instance()->currentOperator) putIntoSummary(fitter->predefinedTextC);
}

void ActivityReportWidget::slotLoadSummaryButtonClicked() {
    // The window runs modally. Each selection reaches slotSummarySelected while it is open, and
    // the connection ends when the window is destroyed at the end of this method.
    SummarySelectionWindow window(this);
    connect(&window, &SummarySelectionWindow::sigSummarySelected, this, &ActivityReportWidget::slotSummarySelected);
    window.exec();
}

void ActivityReportWidget::slotSummarySelected(const QString& summary) {
    putIntoSummary(summary);
}

void ActivityReportWidget::slotOpenSessionFolderButtonClicked() {
    const QString folder = sessionFolder();
    // openUrl hands the folder to the desktop; when it fails, the warning shows the path with
    // native separators.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) return;
    platform::showWarning(this, tr("Open Session Folder"),
                          tr("The session folder could not be opened:\n%1").arg(QDir::toNativeSeparators(folder)));
}

void ActivityReportWidget::slotAddBilateralReportButtonClicked() {
    CreateBilateralReportDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    // An accepted dialog may still yield no pair, and then no row is added.
    if (std::unique_ptr<MotionPair> pair = dialog.takePair()) {
        qDebug() << "!!!"
                 << "ActivityReportWidget::slotAddBilateralReportButtonClicked";
        addPairRow(bilateralGrid, bilateralRows, std::move(pair));
    }
}

void ActivityReportWidget::slotAddSnapshotReportButtonClicked() {
    CreateSnapshotReportDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) return;
    if (std::unique_ptr<SnapshotPair> pair = dialog.takePair()) addPairRow(snapshotGrid, snapshotRows, std::move(pair));
}

template <class Pair>
void ActivityReportWidget::addPairRow(QGridLayout* grid, std::vector<Row<Pair>>& rows, std::unique_ptr<Pair> pair) {
    // The row index is the number of rows so far plus one, and the new pair starts ticked.
    QCheckBox* box = addPartRow(grid, static_cast<int>(rows.size()) + 1, pair->title, displayFont(2));
    box->setChecked(true);
    rows.push_back({box, std::move(pair)});
    // The new box joins the keyboard order at its place in the layout.
    platform::orderTabsByLayout(*this);
}

}  // namespace quarn
