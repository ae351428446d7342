#include "reports/definitions/measurement_definitions.h"

#include "digitizing/bike_fit_codes.h"
#include "motion/pose_codes.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>

#include <utility>

namespace quarn {

namespace {

// The catalogues' descriptions break lines with "\n" and carry runs of blanks
// from their table cells: one paragraph each here.
QString paragraph(const QString& text) {
    return text.simplified().toHtmlEscaped();
}

QString page(const QString& title, const QString& introduction, const QString& body) {
    return QStringLiteral("<html><body><h1>") + title.toHtmlEscaped() + QStringLiteral("</h1><p>") +
           introduction.toHtmlEscaped() + QStringLiteral("</p>") + body + QStringLiteral("</body></html>");
}

// An entry of a document: its title and its description, kept whole on one
// page as one table.
QString entryTable(const QString& picture, const QString& title, const QString& description) {
    QString cells;
    if (!picture.isEmpty()) {
        cells = QStringLiteral("<td width=\"160\"><img src=\"") + picture + QStringLiteral("\" width=\"150\"></td>");
    }
    return QStringLiteral("<table cellpadding=\"4\" width=\"100%\"><tr>") + cells + QStringLiteral("<td><h2>") +
           title.toHtmlEscaped() + QStringLiteral("</h2><p>") + paragraph(description) +
           QStringLiteral("</p></td></tr></table>");
}

// Lays the document out on the pages of `writer`, each with a margin of 2 cm,
// and moves every entry a page break would cut to the top of the next page.
// The layout is in the document's own units (1/96 inch); printing scales it to
// the writer, so the pages print as they are laid out here.
void paginate(QTextDocument& document, const QPdfWriter& writer) {
    constexpr qreal unitsPerInch = 96;
    const qreal scale = unitsPerInch / writer.logicalDpiY();
    const qreal pageHeight = writer.height() * scale;
    const qreal margin = 2 / 2.54 * unitsPerInch;
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    root.setMargin(margin);
    document.rootFrame()->setFrameFormat(root);
    document.setUseDesignMetrics(true);
    document.setPageSize(QSizeF(writer.width() * scale, pageHeight));
    for (QTextFrame* entry : document.rootFrame()->childFrames()) {
        const QRectF box = document.documentLayout()->frameBoundingRect(entry);
        const bool cut = static_cast<int>(box.top() / pageHeight) != static_cast<int>(box.bottom() / pageHeight);
        // One taller than a page is cut wherever it starts.
        if (!cut || box.height() > pageHeight - 2 * margin) continue;
        QTextFrameFormat format = entry->frameFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        entry->setFrameFormat(format);
    }
}

bool print(QTextDocument& document, const QString& path, const QString& title, const QString& family,
           QPageSize::PageSizeId size) {
    QFile::remove(path);
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("QuarnApp"));
    writer.setPageLayout(
        QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QFont font(family);
    font.setPointSize(10);
    // No ligatures, so the names are found when the document is searched.
    font.setStyleStrategy(QFont::PreferNoShaping);
    document.setDefaultFont(font);
    document.setDefaultStyleSheet(QStringLiteral("h1 { font-size: 18pt; } h2 { font-size: 12pt; margin-top: 12px; }"));
    paginate(document, writer);
    document.print(&writer);
    // QPdfWriter reports no failure; the file it leaves is the judge.
    return QFile::exists(path) && QFileInfo(path).size() > 0;
}

}  // namespace

QString bikeMeasurementPicture(int code) {
    static const std::pair<int, const char*> pictures[] = {
        {72020, "SaddleHeight.png"},
        {72030, "HandlebarReachDrop.png"},
        {72040, "SaddleSetback.png"},
        {72060, "EffectiveSeattubeAngle.png"},
        {72080, "FrameStackandReach.png"},
        {72090, "FrameStackandReach.png"},
        {72160, "RoadGripWidth.png"},
        {72170, "TTArmpadWidth.png"},
        {72181, "HandlebarStackandReach.png"},
        {72183, "HandlebarStackandReach.png"},
        {72300, "HandlebarReachDrop.png"},
        {72310, "TTArmpadReachDrop.png"},
        {72320, "TTArmpadReachDrop.png"},
        {72330, "RoadGripReachDrop.png"},
        {72340, "RoadGripReachDrop.png"},
        {72350, "TTGripReachDrop.png"},
        {72360, "RoadGripReachBB.png"},
        {72370, "TTGripReachDrop.png"},
        {72380, "SaddleAngle.png"},
        {72410, "MTNBarWidth.png"},
        {72420, "MTNBarSweep.png"},
        {72430, "MTNBarRise.png"},
        {72440, "TTArmpadtoGripReach.png"},
        {72450, "RoadGripAngle.png"},
        {72470, "RoadBarReach.png"},
        {72500, "TTArmpadStackBB.png"},
        {72510, "TTArmpadReachBB.png"},
    };
    for (const auto& [listed, name] : pictures)
        if (listed == code) return QString::fromLatin1(name);
    return {};
}

bool writeBikeDefinitions(const QString& path, const QString& family, QPageSize::PageSizeId size) {
    QTextDocument document;
    const auto& codes = bikeFitCodes();
    QString body;
    for (const BikeFitCode& entry : codes) {
        if (!entry.isListed()) continue;
        const QString picture = bikeMeasurementPicture(entry.code);
        if (!picture.isEmpty()) {
            document.addResource(QTextDocument::ImageResource, QUrl(picture),
                                 QImage(QStringLiteral(":/Icons/") + picture));
        }
        body += entryTable(picture, codes.title(entry), codes.description(entry));
    }
    document.setHtml(page(QStringLiteral("Bike Measurement Definitions"),
                          QStringLiteral("How each measurement of the bike setup report is taken."), body));
    return print(document, path, QStringLiteral("Bike Measurement Definitions"), family, size);
}

bool writeCyclistDefinitions(const QString& path, const QString& family, QPageSize::PageSizeId size) {
    QTextDocument document;
    const auto& codes = poseCodes();
    QString body;
    for (const PoseCode& entry : codes) {
        if (!entry.isListed()) continue;
        body += entryTable(QString(), codes.title(entry), codes.description(entry));
    }
    document.setHtml(page(QStringLiteral("Cyclist Measurement Definitions"),
                          QStringLiteral("How each measurement of the pose report is taken from the 3D capture."),
                          body));
    return print(document, path, QStringLiteral("Cyclist Measurement Definitions"), family, size);
}

}  // namespace quarn
