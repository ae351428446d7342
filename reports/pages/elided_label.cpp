/*
 * Keeps the full text in whole and, on each text change, detail change or resize, recomputes the
 * part that fits the contents width. It sets the shown text, the elided flag and the tool tip
 * together. Both size hints measure one line of text plus margins.
 */
#include "reports/pages/elided_label.h"

#include <QFontMetricsF>
#include <QResizeEvent>
#include <QtMath>

namespace quarn {

namespace {

// QLabel treats "&" as a shortcut marker, so each one is doubled: "A & B" becomes "A && B" and is
// shown as "A & B".
QString shownAsTyped(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWholeText(text);
}

void ElidedLabel::setWholeText(const QString& text) {
    whole = text;
    // sizeHint is measured from whole, so the layout must ask again.
    updateGeometry();
    showFitting();
}

void ElidedLabel::setDetails(const QString& text) {
    details = text;
    showFitting();
}

QSize ElidedLabel::sizeHint() const {
    return sizeFor(whole);
}

QSize ElidedLabel::minimumSizeHint() const {
    return sizeFor(QStringLiteral("Wi..."));
}

QSize ElidedLabel::sizeFor(const QString& text) const {
    const QMargins margins = contentsMargins();
    // QLabel's own margin, applied on each side, apart from the contents margins.
    const int frame = 2 * margin();
    // Rounded up from the text's exact width: the whole text fits what it asks for.
    const int width = qCeil(QFontMetricsF(font()).horizontalAdvance(text));
    return QSize(width + margins.left() + margins.right() + frame,
                 fontMetrics().height() + margins.top() + margins.bottom() + frame);
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    showFitting();
}

void ElidedLabel::showFitting() {
    const QString shown = fontMetrics().elidedText(whole, Qt::ElideRight, contentsRect().width() - 2 * margin());
    elided = shown != whole;
    // setText runs only when the escaped text differs, so a resize that keeps the same cut does
    // not set the text again.
    if (text() != shownAsTyped(shown)) setText(shownAsTyped(shown));
    if (!elided) {
        setToolTip(details);
    } else {
        setToolTip(details.isEmpty() ? whole : whole + QLatin1Char('\n') + details);
    }
}

}  // namespace quarn
