/*
 * Builds the help dialog of one page. Its window title is the page's title, translated in the
 * page's class context, and helpHtml turns the page's help sections into HTML shown in a read-only
 * text view.
 */
#include "assessment/pages/assessment_help_dialog.h"

#include "assessment/page_description.h"
#include "assessment/page_element.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QTextDocument>
#include <QTextEdit>

namespace quarn {

AssessmentHelpDialog::AssessmentHelpDialog(const PageDescription& page, QWidget* parent)
    : QDialog(parent), text_(new QTextEdit(this)), document_(new QTextDocument(this)) {
    setObjectName(page.helpName);
    text_->setReadOnly(true);
    setWindowTitle(QCoreApplication::translate("AssessmentHelpDialog", "Help: %1")
                       .arg(QCoreApplication::translate(page.className.toUtf8().constData(),
                                                        page.title.toUtf8().constData())));
    text_->setAccessibleName(windowTitle());
    document_->setHtml(helpHtml(page.help));
    // The document is parented to the dialog, so the dialog owns it and the text view only shows
    // it.
    text_->setDocument(document_);
    auto* box = new QHBoxLayout;
    box->addWidget(text_);
    setMinimumSize(500, 700);
    setLayout(box);
}

}  // namespace quarn
