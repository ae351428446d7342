/*
 * Lays out the two editors under large headers in two equally stretched columns. It forwards the
 * operator editor's change signal and turns its reload request into a full reload. A reload loads
 * both editors, locks the site's admin-only fields for anyone but the administrator's login, and
 * then saves the operator's settings. Hiding the page saves them again.
 */
#include "shell/profile_screen.h"

#include "platform/gui/control_names.h"

#include "core/app/display_profile.h"
#include "core/app/global_data.h"
#include "core/records/operator_files.h"
#include "core/records/user_operator.h"
#include "shell/fitter_profile_editor.h"
#include "shell/site_profile_editor.h"

#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>

#include <utility>

namespace quarn {

ProfileScreen::ProfileScreen(MeasurementGroupEditorMaker groupEditor, QWidget* parent) : QWidget(parent) {
    const DisplayProfile* profile = DisplayProfile::instance();
    auto* fitterHeader = new QLabel(tr("My Profile Settings:"), this);
    fitterHeader->setFont(profile->fontLarge);
    auto* siteHeader = new QLabel(tr("Site Profile Settings:"), this);
    siteHeader->setFont(profile->fontLarge);
    fitterEditor = new FitterProfileEditor(std::move(groupEditor), this);
    siteEditor = new SiteProfileEditor(this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(fitterHeader, 0, 0);
    layout->addWidget(fitterEditor, 1, 0);
    layout->addWidget(siteHeader, 0, 1);
    layout->addWidget(siteEditor, 1, 1);
    // Row 1 takes all extra height, so the editors grow and the headers keep their size.
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    // This runs after every label and editor has been created and placed, so it sees the whole
    // page.
    platform::nameFieldsByLabels(*this);

    connect(fitterEditor, &FitterProfileEditor::signalProfileChanged, this, &ProfileScreen::signalProfileChanged);
    connect(fitterEditor, &FitterProfileEditor::signalReloadRequested, this, &ProfileScreen::slotReloadProfile);
}

ProfileScreen::~ProfileScreen() = default;

void ProfileScreen::slotReloadProfile() {
    const UserOperator* op = GlobalData::instance()->currentOperator;
    // With nobody signed in, neither editor is loaded or saved.
    if (!op) return;
    fitterEditor->load();
    siteEditor->load();
    // The lock comes after the load, and the check is repeated on every reload against the
    // administrator's login name.
    if (op->email != administratorLoginName()) siteEditor->lockAdminOnlyFields();
    fitterEditor->save();
}

void ProfileScreen::slotUpdateAndWriteProfile() {
    fitterEditor->save();
}

void ProfileScreen::hideEvent(QHideEvent* event) {
    // The base handler runs first, and every hide of the page then writes the operator's settings.
    QWidget::hideEvent(event);
    slotUpdateAndWriteProfile();
}

}  // namespace quarn
