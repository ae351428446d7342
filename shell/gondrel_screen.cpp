/*
 * Builds a page with one centred label telling the fitter to get a session's bike file through the
 * report builder's Open Session Folder button.
 */
#include "shell/gondrel_screen.h"

#include <QGridLayout>
#include <QLabel>

namespace quarn {

GondrelScreen::GondrelScreen(QWidget* parent) : QWidget(parent) {
    gridLayout = new QGridLayout(this);
    textLabel = new QLabel(tr("If you would like to get a kro (bike) file to upload to gondrel, simply open the "
                              "session\nthat you're intrested in, go to the report builder, and click \"Open "
                              "Session Folder\"."),
                           this);
    gridLayout->addWidget(textLabel, 0, 0, 1, 1, Qt::AlignHCenter | Qt::AlignVCenter);
}

}  // namespace quarn
