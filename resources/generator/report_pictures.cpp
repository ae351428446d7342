// The background tiles, the pieces of the report pages and the brand picture.

#include "resources/generator/draw_kit.h"
#include "resources/generator/picture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPolygonF>

#include <cstdint>

namespace quarn::pictures {

namespace {

// A small fixed pseudo-random sequence, so every build draws the same tile.
class Sequence {
public:
    explicit Sequence(std::uint32_t seed) : state_(seed) {}
    qreal next() {
        // A 32-bit linear congruential step that wraps modulo 2^32; the top 24 bits divided by
        // 2^24 give a value in [0, 1).
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<qreal>(state_ >> 8) / static_cast<qreal>(1u << 24);
    }

private:
    std::uint32_t state_;
};

// Dark facets; each is drawn again one tile over in every direction so the tile
// repeats without seams.
void abstractTile(QPainter& p, const QSizeF& size) {
    // The fixed seed makes the facets the same every run; the number of next() calls per facet
    // must stay the same, or every later facet moves.
    Sequence random(20141);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 18; ++i) {
        QPolygonF facet;
        const QPointF centre(random.next() * size.width(), random.next() * size.height());
        for (int corner = 0; corner < 3; ++corner) {
            // Three corners roughly 120 apart, each jittered by up to 60, at a distance of 0.2 to
            // 0.5 of the tile width from the centre: 51 to 128 pixels on the 256-pixel tile.
            facet << polar(centre, size.width() * (0.2 + 0.3 * random.next()), corner * 120 + random.next() * 60);
        }
        // Grey level 0x12 plus 0 to 13, blue slightly raised, at alpha 150 so overlapping facets
        // darken over the background.
        const int shade = 0x12 + static_cast<int>(random.next() * 14);
        p.setBrush(QColor(shade, shade, shade + 2, 150));
        // Nine copies, the facet itself and its shifts by one tile width or height, so a facet
        // crossing one edge reappears at the opposite edge.
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                p.drawPolygon(facet.translated(dx * size.width(), dy * size.height()));
            }
        }
    }
}

// A two-over-two twill of carbon tows, four cells a side so it repeats.
void carbonTile(QPainter& p, const QSizeF& size) {
    const qreal cell = size.width() / 4;
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            const QRectF box(column * cell, row * cell, cell, cell);
            // Each row shifts the pattern by one column: row 0 runs across in columns 0 and 1, row
            // 1 in columns 0 and 3, which gives the diagonal of a twill; on the 64-pixel tile each
            // cell is 16 pixels.
            const bool across = (row + column) % 4 < 2;
            // Dark at both edges and light in the middle shades each cell as a rounded tow; the
            // gradient runs top to bottom for tows across and left to right for the others.
            QLinearGradient tow(across ? box.topLeft() : box.topLeft(), across ? box.bottomLeft() : box.topRight());
            tow.setColorAt(0.0, QColor(0x14, 0x14, 0x16));
            tow.setColorAt(0.5, QColor(0x3A, 0x3B, 0x3F));
            tow.setColorAt(1.0, QColor(0x14, 0x14, 0x16));
            p.setBrush(tow);
            p.drawRect(box);
        }
    }
}

void wordMark(QPainter& p, const QRectF& box, const QColor& letters) {
    QFont font(labelFamily());
    font.setBold(true);
    // On the 480 by 200 brand picture the letters are 124 pixels high, centred in the top 80% of
    // the box; the accent bar below spans the middle 60% of the width from 82% of the height, 96
    // to 384 by 164 to 178 pixels.
    font.setPixelSize(static_cast<int>(box.height() * 0.62));
    font.setLetterSpacing(QFont::PercentageSpacing, 108);
    p.setFont(font);
    p.setPen(letters);
    const QRectF text(box.left(), box.top(), box.width(), box.height() * 0.8);
    p.drawText(text, Qt::AlignCenter, QStringLiteral("Quarn"));
    p.setPen(Qt::NoPen);
    p.setBrush(ink::accent);
    p.drawRoundedRect(
        QRectF(box.left() + box.width() * 0.2, box.top() + box.height() * 0.82, box.width() * 0.6, box.height() * 0.07),
        box.height() * 0.03, box.height() * 0.03);
}

void brand(QPainter& p, const QSizeF& size) {
    wordMark(p, QRectF(QPointF(0, 0), size), Qt::white);
}

// A report section heading: a dark bar with an accent stripe and the title.
DrawFunction heading(const QString& title) {
    // The title is copied into the lambda, so the draw function can outlive the string it was made
    // from.
    return [title](QPainter& p, const QSizeF& size) {
        p.fillRect(QRectF(QPointF(0, 0), size), ink::dark);
        // On a 600 by 36 heading the accent stripe is 10.8 pixels wide, and the 18-pixel text
        // starts at 25.2 pixels.
        p.fillRect(QRectF(0, 0, size.height() * 0.3, size.height()), ink::accent);
        QFont font(labelFamily());
        font.setBold(true);
        font.setPixelSize(static_cast<int>(size.height() * 0.5));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(size.height() * 0.7, 0, size.width(), size.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   title);
    };
}

// A strip of the frame around a report page: a grey rule with an accent line.
void frameStrip(QPainter& p, const QSizeF& size) {
    // On a 12-pixel strip the grey rule covers rows 3 to 9 and the accent line rows 4.8 to 7.2,
    // centred in it.
    p.fillRect(QRectF(0, size.height() * 0.25, size.width(), size.height() * 0.5), ink::grey);
    p.fillRect(QRectF(0, size.height() * 0.4, size.width(), size.height() * 0.2), ink::accent);
}

void bottomLogo(QPainter& p, const QSizeF& size) {
    wordMark(p, QRectF(QPointF(0, 0), size), ink::dark);
}

// Stands in until the shop sets its own logo.
void shopLogo(QPainter& p, const QSizeF& size) {
    p.setPen(roundPen(ink::grey, 4, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    // The box is inset by 4 pixels on each side; on 300 by 150 the caption is 24 pixels high.
    p.drawRoundedRect(QRectF(QPointF(4, 4), size - QSizeF(8, 8)), 12, 12);
    QFont font(labelFamily());
    font.setBold(true);
    font.setPixelSize(static_cast<int>(size.height() * 0.16));
    p.setFont(font);
    p.setPen(ink::grey);
    p.drawText(QRectF(QPointF(0, 0), size), Qt::AlignCenter, QStringLiteral("Your Shop Logo"));
}

// Every picture made through here lands in the Icons bundle; only the brand picture is listed with
// its own bundle.
Picture onIcons(const QString& name, QSize size, const QColor& background, DrawFunction draw) {
    return Picture{QStringLiteral("Icons"), name, size, background, std::move(draw)};
}

}  // namespace

std::vector<Picture> reportPictures() {
    std::vector<Picture> out = {
        onIcons(QStringLiteral("BlackAbstractTile.jpg"), QSize(256, 256), QColor(0x0C, 0x0C, 0x0D), abstractTile),
        onIcons(QStringLiteral("CarbonFiberTile.jpg"), QSize(64, 64), Qt::black, carbonTile),
        Picture{QStringLiteral("QuarnBrand"), QStringLiteral("Shield.png"), QSize(480, 200), Qt::transparent, brand},
        onIcons(QStringLiteral("bottom-logo.gif"), QSize(240, 100), Qt::white, bottomLogo),
        onIcons(QStringLiteral("shop-logo-default.gif"), QSize(300, 150), Qt::white, shopLogo),
    };
    // Each heading becomes a 600 by 36 picture whose file name and title come from its pair.
    const std::pair<const char*, const char*> headings[] = {
        {"bike-description-bar.gif", "BIKE DESCRIPTION"},
        {"bike-rider-information.gif", "BIKE & RIDER INFORMATION"},
        {"description-bar.gif", "DESCRIPTION"},
        {"fit-notes.gif", "FIT NOTES"},
        {"fit-pictures.gif", "FIT PICTURES"},
        {"fitting-report.gif", "FITTING REPORT"},
        {"rider-information.gif", "RIDER INFORMATION"},
        {"setup-report.gif", "BIKE SETUP REPORT"},
    };
    for (const auto& h : headings) {
        out.push_back(
            onIcons(QString::fromLatin1(h.first), QSize(600, 36), Qt::white, heading(QString::fromLatin1(h.second))));
    }
    // Every frame strip is drawn alike, 600 by 12, under each of these names.
    for (const char* strip :
         {"bike.report.outline_03.gif", "bike.report.outline_07.gif", "bike.report.outline_11.gif",
          "bike.report.outline_19.gif", "fitting.report.outline_03.gif", "fitting.report.outline_07.gif",
          "fitting.report.outline_11.gif", "fitting.report.outline_15.gif", "fitting.report.outline_18.gif",
          "fitting.report.outline_19.gif", "notes.report.07.gif", "notes.report.outline_11.gif",
          "pictures.report.07.gif"}) {
        out.push_back(onIcons(QString::fromLatin1(strip), QSize(600, 12), Qt::white, frameStrip));
    }
    return out;
}

}  // namespace quarn::pictures
