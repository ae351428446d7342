/*
 * Reads the active session's snapshots and lists each caption in both the top and the bottom
 * column, so entry i of either column stands for snapshots_[i]. On Save, it copies the ticked
 * snapshot of each column, or a default Snapshot for an unticked column, into a SnapshotPair. The
 * pair is titled from the chosen captions and kept for takePair.
 */
#include "reports/pages/create_snapshot_report_dialog.h"

#include "platform/gui/message_box.h"
#include "reports/snapshot_pair.h"

#include <QDebug>

namespace quarn {

namespace {

constexpr int topColumn = 0;
constexpr int bottomColumn = 1;

}  // namespace

CreateSnapshotReportDialog::CreateSnapshotReportDialog(QWidget* parent)
    : ReportPairDialog(tr("Top Snapshot"), tr("Bottom Snapshot"),
                       {tr("Too many snapshots selected"), tr("You can only select one snapshot per section")},
                       parent) {
    setWindowTitle(tr("Add Snapshot Report"));
    setInstruction(tr("Please select one top and/or one bottom snapshot."));
    getSnapshots();
    populateSnapshotLists();
}

CreateSnapshotReportDialog::~CreateSnapshotReportDialog() = default;

std::unique_ptr<SnapshotPair> CreateSnapshotReportDialog::takePair() {
    return std::move(pair_);
}

void CreateSnapshotReportDialog::getSnapshots() {
    snapshots_.clear();
    const QString folder = activeSessionFolder();
    if (folder.isEmpty()) return;
    for (const QString& name : snapshotFileNames(folder)) {
        Snapshot snapshot;
        // Only snapshots read without error are stored, so entry indices follow snapshots_ and not
        // the list of file names.
        if (snapshot.read(folder, name)) {
            snapshots_.push_back(std::move(snapshot));
        } else {
            qDebug().noquote() << "CreateSnapshotReportDialog::getSnapshots"
                               << QStringLiteral(" Error reading in Snapshot from file: ") + folder + QLatin1Char('/') +
                                      name;
        }
    }
}

void CreateSnapshotReportDialog::populateSnapshotLists() {
    // Both columns get their entry in the same iteration, so row i means the same snapshot in
    // each.
    for (const Snapshot& snapshot : snapshots_) {
        addEntry(topColumn, snapshot.caption());
        addEntry(bottomColumn, snapshot.caption());
    }
}

void CreateSnapshotReportDialog::slotSaveButtonClicked() {
    const int top = tickedEntry(topColumn);
    const int bottom = tickedEntry(bottomColumn);
    if (top < 0 && bottom < 0) {
        platform::askQuestion(this, tr("No snapshots selected"), tr("You must select at least one snapshot"),
                              QMessageBox::Ok);
        return;
    }
    // Returns by value, so the same snapshot can be ticked in both columns and each side of the
    // pair gets its own copy.
    const auto chosen = [this](int entry) {
        return entry < 0 ? Snapshot() : snapshots_[static_cast<std::size_t>(entry)];
    };
    // For example, top "Knee" and bottom "Hip" give "Knee & Hip"; only a top tick gives just
    // "Knee".
    QString title;
    if (top >= 0) title = chosen(top).caption();
    if (top >= 0 && bottom >= 0) title += QStringLiteral(" & ");
    if (bottom >= 0) title += chosen(bottom).caption();
    pair_ = std::make_unique<SnapshotPair>(chosen(top), chosen(bottom), title);
    accept();
}

}  // namespace quarn
