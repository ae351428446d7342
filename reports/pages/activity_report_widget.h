#pragma once
// The report page, the last tab of the active session. The fitter writes the fit
// summary here (stored in the session's own record at every change), fills it
// from one of the operator's predefined texts or from an earlier session's
// summary, ticks the parts the client's report holds (cover, assessment, one
// page per Kro record, bilateral pose pages, snapshot pages and the measurement
// definitions) and opens the session folder in the desktop's file browser.
//
// A summary that could not be stored is named below it, with the reason,
// until a later write succeeds.
//
// A session file that no longer reads whole is damage: the summary then names it,
// stays read-only and never writes it, until the file reads whole again.
//
// A Kro record that does not read whole keeps its row, which names it as
// damaged and cannot be ticked. Entering the tab rereads the session's Kro
// records and summary: bilateral and
// snapshot pages added with their dialogs last only until the tab is left. The
// page owns the records and pairs of its rows and frees them with their rows.

#include "foundation/failure.h"
#include "shell/activity_pages.h"

#include <memory>
#include <vector>

class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;

namespace quarn {

class ActivityKroData;
class DamagedFileNotice;
class ElidedLabel;
class SaveFailedNotice;
struct MotionPair;
struct SnapshotPair;

class ActivityReportWidget : public ActivityReportPage {
    Q_OBJECT

public:
    explicit ActivityReportWidget(QWidget* parent = nullptr);
    ~ActivityReportWidget() override;

    void refresh() override;

private slots:
    // Asks whether to go on without unsaved changes and where to save the
    // report, then makes the report of the ticked parts.
    void slotCreateReportButtonClicked();
    void slotSummaryTextChanged();
    void slotLoadTextTemplateAClicked();
    void slotLoadTextTemplateBClicked();
    void slotLoadTextTemplateCClicked();
    void slotLoadSummaryButtonClicked();
    void slotSummarySelected(const QString& summary);
    void slotOpenSessionFolderButtonClicked();
    // Each runs its dialog and adds the page it puts together as a ticked row.
    void slotAddBilateralReportButtonClicked();
    void slotAddSnapshotReportButtonClicked();

private:
    // A row of a part grid: its check box and what the page it stands for is
    // made from.
    template <class Record>
    struct Row {
        QCheckBox* box;
        std::unique_ptr<Record> record;
    };
    // A Kro record's row, which stays in its place, never ticked, when the
    // record's file does not read whole.
    struct KroRow : Row<ActivityKroData> {
        KZ::file_result read;
    };

    QPushButton* makeButton(const QString& text, int font);
    // A part heading in the large bold font.
    QLabel* makeHeading(const QString& text);
    // A box and its label in row `row` of `grid`: the box centred in column 0,
    // the label left-aligned over columns 1 to 9, cut to the area's width with
    // the whole text in its tool tip, and `details` there too.
    QCheckBox* addPartRow(QGridLayout* grid, int row, const QString& text, const QFont& font,
                          const QString& details = QString());
    QGridLayout* addPartGrid();
    // Takes `pair` over as a ticked row below the others of `grid`.
    template <class Pair>
    void addPairRow(QGridLayout* grid, std::vector<Row<Pair>>& rows, std::unique_ptr<Pair> pair);
    void populateReportItems();
    void arrangeLayout();

    // Asks what a report run needs before it starts: whether to go on without
    // the session's unsaved changes, and the PDF file (".pdf" added when the
    // name lacks it), which the operator's profile then remembers. Empty when
    // the fitter stops, or when the name leaves no room for the temporary file
    // the report is first written to, which a warning then says.
    QString askReportFile();
    // Reads the session folder's Kro records into rows without boxes;
    // showKroRows gives each its unticked box in the Kro grid, a damaged
    // record the lists' damaged row, which cannot be ticked.
    void getSessionKroActivities();
    void showKroRows();
    // The assessment row says when the session has no assessment to print, and
    // then cannot be ticked; once there is one again it is ticked as at first.
    void showAssessmentAvailability();
    // Deletes every row of the three grids with what it stands for.
    void clearRows();
    // Puts `text` into the summary: at once when it is empty, else as the
    // fitter chooses (overwrite, append or leave it).
    void putIntoSummary(const QString& text);
    // Looks whether the session's file reads whole, and lets the summary change
    // only then (or when there is no file yet).
    void checkSessionFile();

    QPushButton* createReportButton;
    QPushButton* addBilateralReportButton;
    QPushButton* addSnapshotReportButton;
    QPushButton* loadTextTemplateAButton;
    QPushButton* loadTextTemplateBButton;
    QPushButton* loadTextTemplateCButton;
    QPushButton* openSessionFolderButton;
    QPushButton* loadSummaryButton;

    QLabel* fitSummaryLabel;
    QTextEdit* fitSummaryEdit;
    QCheckBox* fitSummaryBox;
    QGridLayout* fitSummaryGrid;
    DamagedFileNotice* summaryNotice;
    SaveFailedNotice* summarySaveNotice;
    bool sessionFileDamaged = false;

    QScrollArea* partsArea;
    QWidget* partsWidget;
    QVBoxLayout* partsColumn;
    QCheckBox* coverBox;
    QCheckBox* assessmentBox;
    ElidedLabel* assessmentLabel;
    QGridLayout* kroGrid;
    QGridLayout* bilateralGrid;
    QGridLayout* snapshotGrid;
    QCheckBox* kroDefinitionsBox;
    QCheckBox* poseDefinitionsBox;
    QGridLayout* pageGrid;

    std::vector<KroRow> kroRows;
    std::vector<Row<MotionPair>> bilateralRows;
    std::vector<Row<SnapshotPair>> snapshotRows;
};

}  // namespace quarn
