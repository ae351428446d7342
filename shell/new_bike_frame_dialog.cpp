/*
 * Builds a form for a bike frame's type, fit-bike flag, make, model, year and size. When an
 * existing frame is given, the form is prefilled and the type is locked. On save it checks for a
 * sibling folder of the same name and derives the target folder from the client's folder and the
 * joined field values. It then writes a new record or rewrites the edited one through the shared
 * helpers. A frame used by the active session is changed only after that session closes.
 */
#include "shell/new_bike_frame_dialog.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "platform/clock.h"
#include "shell/record_dialog_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace quarn {

namespace {
const char* const kFileName = "info.bike";
const int kOldestYear = 1818;

bool isActiveSessionFrame(const BikeFrame* frame) {
    return activeSessionUses(
        frame, [](const Session& session) -> const KZ::serializable_base* { return session.bikeFrame(); });
}
}  // namespace

NewBikeFrameDialog::NewBikeFrameDialog(UserClient* owner, BikeFrame* edited, QWidget* parent)
    : QDialog(parent), client(owner), bikeFrame(edited) {
    setWindowTitle(edited ? tr("Edit Bike Frame") : tr("New Bike Frame"));
    setFont(DisplayProfile::instance()->fontMedium);
    if (isActiveSessionFrame(bikeFrame)) showActiveSessionEditWarning(this);

    layout = new QGridLayout(this);
    typeBox = new QComboBox(this);
    // Fills the list from BikeFrame::className until it returns "-", so each entry's combo index
    // equals its class index; the edit prefill below relies on that.
    for (int i = 0; BikeFrame::className(i) != QLatin1String("-"); ++i) typeBox->addItem(BikeFrame::className(i));
    addFormRow(layout, 0, tr("Type of Frame: "), typeBox, "type");
    fitBikeBox = new QCheckBox(tr("Fit Bike"), this);
    fitBikeBox->setObjectName(QStringLiteral("fitBike"));
    layout->addWidget(fitBikeBox, 1, 1);
    makeField = addFormTextRow(layout, 2, tr("Make: "), "make");
    modelField = addFormTextRow(layout, 3, tr("Model: "), "model");
    yearBox = new QComboBox(this);
    // Lists years from next year down to kOldestYear. Index 0 is next year, so index 1 selects the
    // current year by default.
    for (int year = platform::currentDateTime().date().year() + 1; year >= kOldestYear; --year) {
        yearBox->addItem(QString::number(year));
    }
    yearBox->setCurrentIndex(1);
    addFormRow(layout, 4, tr("Year: "), yearBox, "year");
    sizeField = addFormTextRow(layout, 5, tr("Size: "), "size");

    const SaveCancelButtons buttons = makeSaveCancelButtons(this, makeField);
    connect(buttons.save, &QPushButton::clicked, this, &NewBikeFrameDialog::slotSaveClicked);
    connect(buttons.cancel, &QPushButton::clicked, this, &NewBikeFrameDialog::slotCancelClicked);
    layout->addWidget(buttons.box, 6, 0, 1, 2);

    if (bikeFrame) {
        typeBox->setCurrentIndex(bikeFrame->frameClass());
        typeBox->setEnabled(false);
        makeField->setText(bikeFrame->make());
        modelField->setText(bikeFrame->model());
        yearBox->setCurrentIndex(yearBox->findText(QString::number(bikeFrame->year())));
        sizeField->setText(bikeFrame->size());
        fitBikeBox->setChecked(bikeFrame->isFitBike());
    }
    typeBox->setFocus();
}

QString NewBikeFrameDialog::clientFolder() const {
    if (client) return folderOfFile(toQString(client->file_name()));
    // In edit mode no client is given. The frame's file sits in the frame's folder, which sits in
    // the client's folder, so folderOfFile is applied twice.
    return folderOfFile(folderOfFile(toQString(bikeFrame->file_name())));
}

QString NewBikeFrameDialog::bikeFrameName() const {
    const QChar joint = QLatin1Char('_');
    // Example: make "Aero", model "X1", size "56", a chosen year Y and type T give
    // "Aero_X1_Y_56_T". Changing make, model, year or size in an edit therefore changes the folder
    // name.
    return makeField->text() + joint + modelField->text() + joint + yearBox->currentText() + joint + sizeField->text() +
           joint + typeBox->currentText();
}

bool NewBikeFrameDialog::bikeFrameExists() const {
    // In edit mode the frame's current folder goes along as the third argument; a new frame has
    // none, so an empty string goes instead.
    const QString ownFolder = bikeFrame ? folderOfFile(toQString(bikeFrame->file_name())) : QString();
    return siblingFolderExists(clientFolder(), bikeFrameName(), ownFolder);
}

QString NewBikeFrameDialog::bikeFrameDirectory() const {
    return childPath(clientFolder(), bikeFrameName());
}

void NewBikeFrameDialog::copyFieldsInto(BikeFrame& record) const {
    record.setFrameClass(BikeFrame::classIndex(typeBox->currentText()));
    record.setMake(makeField->text());
    record.setModel(modelField->text());
    record.setYear(yearBox->currentText().toInt());
    record.setSize(sizeField->text());
    record.setFitBike(fitBikeBox->isChecked());
}

void NewBikeFrameDialog::slotSaveClicked() {
    if (bikeFrameExists()) {
        showDialogNotice(this, tr("Duplicate Bike Frame"), tr("This bike frame already exists for this client."));
        return;
    }
    const QString folder = bikeFrameDirectory();
    // An empty path means the joined name could not serve as a folder name, so that name is shown
    // in the error.
    if (folder.isEmpty()) {
        showInvalidFileNameBox(this, bikeFrameName());
        return;
    }
    if (bikeFrame ? editBikeFrame(folder) : createBikeFrame(folder)) accept();
}

bool NewBikeFrameDialog::createBikeFrame(const QString& folder) {
    // The unique_ptr hands the new record to writeNewRecord. It comes back as a raw pointer on
    // success, or null, in which case the dialog stays open.
    auto created = std::make_unique<BikeFrame>(client);
    copyFieldsInto(*created);
    BikeFrame* written = writeNewRecord(this, std::move(created), folder, QString::fromLatin1(kFileName),
                                        "NewBikeFrameDialog::slotSaveClicked");
    if (!written) return false;
    bikeFrame = written;
    emit sigBikeFrameCreated(bikeFrame);
    return true;
}

bool NewBikeFrameDialog::editBikeFrame(const QString& folder) {
    // If the active session refuses to close, the frame stays unchanged and the dialog stays open,
    // because returning false skips accept().
    if (isActiveSessionFrame(bikeFrame) && !GlobalData::instance()->closeActiveSession()) {
        showDialogNotice(this, tr("Did not modify bike frame"), tr("Bike frame was not modified."));
        return false;
    }
    return writeEditedRecord(this, *bikeFrame, folder, QString::fromLatin1(kFileName),
                             [this](BikeFrame& edited) { copyFieldsInto(edited); });
}

void NewBikeFrameDialog::slotCancelClicked() {
    reject();
}

}  // namespace quarn
