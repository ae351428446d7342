// The line icons: one look for the whole program, drawn on a 100 x 100 grid with
// strokes thick enough to stay readable at the smallest button size (12 pixels).

#include "resources/generator/draw_kit.h"
#include "resources/generator/picture.h"

#include <QPainterPath>
#include <QPolygonF>

#include <utility>

namespace quarn::pictures {

namespace {

// The default edge in pixels for every state icon; the glyphs are drawn on a 100 x 100 grid and
// scaled to it.
constexpr int kIconPixels = 128;
// Stroke width in grid units: 10.24 pixels at 128, and about 0.96 on a 12-pixel button.
constexpr qreal kStroke = 8.0;

using Glyph = void (*)(QPainter&, const QColor&);

// Sets the outline pen and clears the brush, so later shapes in the glyph are outlined until the
// glyph sets a brush itself.
void begin(QPainter& p, const QColor& colour) {
    p.setPen(roundPen(colour, kStroke));
    p.setBrush(Qt::NoBrush);
}

// Fills the shape and strokes it with a half-width pen of the same colour, which rounds the
// corners and grows the shape by 2 units all round; save/restore keeps the caller's pen and brush.
void filled(QPainter& p, const QColor& colour, const QPolygonF& shape) {
    p.save();
    p.setPen(roundPen(colour, kStroke * 0.5));
    p.setBrush(colour);
    p.drawPolygon(shape);
    p.restore();
}

// Grid y grows downward here. pointsRight puts the apex on the right edge, level with the midpoint
// of top and bottom; otherwise the apex is on the left edge.
QPolygonF triangle(qreal left, qreal right, qreal top, qreal bottom, bool pointsRight) {
    const qreal mid = (top + bottom) / 2;
    if (pointsRight) return poly({{left, top}, {right, mid}, {left, bottom}});
    return poly({{right, top}, {left, mid}, {right, bottom}});
}

// A 10-wide bar from y 25 to 75, the same height as the triangles it stands beside.
void bar(QPainter& p, const QColor& c, qreal x) {
    filled(p, c, QPolygonF(QRectF(x, 25, 10, 50)));
}

// ---- transport controls (filled, like the buttons of every player) ----
void play(QPainter& p, const QColor& c) {
    filled(p, c, triangle(28, 80, 18, 82, true));
}
void pause(QPainter& p, const QColor& c) {
    filled(p, c, QPolygonF(QRectF(26, 20, 16, 60)));
    filled(p, c, QPolygonF(QRectF(58, 20, 16, 60)));
}
void stop(QPainter& p, const QColor& c) {
    filled(p, c, QPolygonF(QRectF(22, 22, 56, 56)));
}
// Filled and outlined, so the stroke adds half its width to the radius of 28.
void record(QPainter& p, const QColor& c) {
    begin(p, c);
    p.setBrush(c);
    p.drawEllipse(QPointF(50, 50), 28, 28);
}
void fastForward(QPainter& p, const QColor& c) {
    // The two triangles share x = 50, so the first one's point touches the second one's base.
    filled(p, c, triangle(14, 50, 25, 75, true));
    filled(p, c, triangle(50, 86, 25, 75, true));
}
void rewind(QPainter& p, const QColor& c) {
    filled(p, c, triangle(14, 50, 25, 75, false));
    filled(p, c, triangle(50, 86, 25, 75, false));
}
void backToBeginning(QPainter& p, const QColor& c) {
    // The filling pen grows each shape by 2 units, so the bar (12 to 22) and the first triangle's
    // point at 24 meet.
    bar(p, c, 12);
    filled(p, c, triangle(24, 56, 25, 75, false));
    filled(p, c, triangle(56, 88, 25, 75, false));
}
void stepBack(QPainter& p, const QColor& c) {
    filled(p, c, triangle(20, 62, 25, 75, false));
    bar(p, c, 70);
}
void stepForward(QPainter& p, const QColor& c) {
    bar(p, c, 20);
    filled(p, c, triangle(38, 80, 25, 75, true));
}

// ---- activities and places (outlined) ----
void person(QPainter& p, const QColor& c, QPointF at, qreal scale) {
    // The head circle of radius 11 x scale is centred 18 x scale above at, and the shoulder curve
    // starts 24 x scale either side and 26 x scale below; myProfile uses 0.7 to fit inside its
    // card.
    begin(p, c);
    p.drawEllipse(at + QPointF(0, -18 * scale), 11 * scale, 11 * scale);
    QPainterPath shoulders;
    shoulders.moveTo(at + QPointF(-24 * scale, 26 * scale));
    shoulders.cubicTo(at + QPointF(-24 * scale, 2 * scale), at + QPointF(24 * scale, 2 * scale),
                      at + QPointF(24 * scale, 26 * scale));
    p.drawPath(shoulders);
}
void clientSelect(QPainter& p, const QColor& c) {
    person(p, c, QPointF(38, 52), 1.0);
    begin(p, c);
    // Three list lines stand to the right of the person.
    p.drawLine(QPointF(70, 34), QPointF(88, 34));
    p.drawLine(QPointF(70, 52), QPointF(88, 52));
    p.drawLine(QPointF(70, 70), QPointF(88, 70));
}
// The wheels have radius 16 and are centred on y at x 24 and 76. The frame is one path, with
// moveTo breaks for the stays and for the two short level strokes above it.
void bicycle(QPainter& p, const QColor& c, qreal y) {
    begin(p, c);
    p.drawEllipse(QPointF(24, y), 16, 16);
    p.drawEllipse(QPointF(76, y), 16, 16);
    QPainterPath frame;
    frame.moveTo(24, y);
    frame.lineTo(46, y);
    frame.lineTo(38, y - 26);
    frame.lineTo(68, y - 26);
    frame.lineTo(46, y);
    frame.moveTo(68, y - 26);
    frame.lineTo(76, y);
    frame.moveTo(24, y);
    frame.lineTo(38, y - 26);
    frame.moveTo(32, y - 32);
    frame.lineTo(44, y - 32);
    frame.moveTo(66, y - 34);
    frame.lineTo(74, y - 34);
    p.drawPath(frame);
}
void currentSession(QPainter& p, const QColor& c) {
    // y = 64 puts the bottom of the wheels at 80.
    bicycle(p, c, 64);
}
void diagnostics(QPainter& p, const QColor& c) {
    begin(p, c);
    p.drawRoundedRect(QRectF(10, 18, 80, 64), 8, 8);
    // The trace runs along a baseline at y 52, with one peak and one dip, inside a rounded screen.
    p.drawPolyline(poly({{18, 52}, {34, 52}, {42, 32}, {52, 70}, {60, 44}, {66, 52}, {82, 52}}));
}
void edit(QPainter& p, const QColor& c) {
    begin(p, c);
    // One closed outline with its point at (24, 76); the inner line crosses the body near its
    // upper end, and the lower line runs beneath it.
    p.drawPolygon(poly({{24, 76}, {28, 60}, {66, 22}, {78, 34}, {40, 72}}));
    p.drawLine(QPointF(58, 30), QPointF(70, 42));
    p.drawLine(QPointF(16, 86), QPointF(84, 86));
}
void gondrel(QPainter& p, const QColor& c) {
    // A bike frame handed on to the frame-matching service.
    begin(p, c);
    // Two triangles sharing the edge from (38, 78) to (30, 44) form the frame outline. arrow adds
    // a head of 18 at (88, 12), which points up and right on this y-down grid.
    p.drawPolygon(poly({{10, 78}, {38, 78}, {30, 44}}));
    p.drawPolygon(poly({{38, 78}, {30, 44}, {62, 44}, {64, 54}}));
    p.drawLine(QPointF(62, 44), QPointF(72, 80));
    arrow(p, QPointF(52, 30), QPointF(88, 12), 18);
}
void measurements(QPainter& p, const QColor& c) {
    begin(p, c);
    p.drawRect(QRectF(10, 36, 80, 30));
    // Seven ticks at x 20 to 80: the even ones run 16 down from the ruler's top edge, the odd ones
    // 10.
    for (int i = 0; i < 7; ++i) {
        const qreal x = 20 + i * 10;
        p.drawLine(QPointF(x, 36), QPointF(x, i % 2 == 0 ? 52 : 46));
    }
}
void myProfile(QPainter& p, const QColor& c) {
    begin(p, c);
    p.drawRoundedRect(QRectF(8, 20, 84, 60), 8, 8);
    person(p, c, QPointF(34, 52), 0.7);
    begin(p, c);
    p.drawLine(QPointF(58, 40), QPointF(82, 40));
    p.drawLine(QPointF(58, 56), QPointF(82, 56));
}
void folder(QPainter& p, const QColor& c) {
    begin(p, c);
    // The shared folder outline; openPhoto and openVideo draw on top of it with the pen that begin
    // leaves set.
    p.drawPolygon(poly({{8, 26}, {36, 26}, {44, 34}, {92, 34}, {92, 82}, {8, 82}}));
}
void openPhoto(QPainter& p, const QColor& c) {
    folder(p, c);
    // A peaked line and a small circle inside the folder.
    p.drawPolyline(poly({{22, 72}, {42, 50}, {54, 62}, {64, 52}, {78, 72}}));
    p.drawEllipse(QPointF(70, 46), 3, 3);
}
void openVideo(QPainter& p, const QColor& c) {
    folder(p, c);
    // The triangle spans x 42 to 66 and y 46 to 72, with its apex at (66, 59).
    filled(p, c, triangle(42, 66, 46, 72, true));
}
void physicalAssessment(QPainter& p, const QColor& c) {
    begin(p, c);
    // A stick figure with raised arms: head radius 9, body from y 30 to 60.
    p.drawEllipse(QPointF(50, 18), 9, 9);
    p.drawLine(QPointF(50, 30), QPointF(50, 60));
    p.drawLine(QPointF(50, 36), QPointF(22, 24));
    p.drawLine(QPointF(50, 36), QPointF(78, 24));
    p.drawLine(QPointF(50, 60), QPointF(34, 88));
    p.drawLine(QPointF(50, 60), QPointF(66, 88));
}
void reportActivity(QPainter& p, const QColor& c) {
    begin(p, c);
    // The polygon cuts the top-right corner, and the polyline draws the fold from (62, 10) down
    // and across to (78, 26).
    p.drawPolygon(poly({{22, 10}, {62, 10}, {78, 26}, {78, 90}, {22, 90}}));
    p.drawPolyline(poly({{62, 10}, {62, 26}, {78, 26}}));
    for (qreal y : {42.0, 56.0, 70.0}) p.drawLine(QPointF(34, y), QPointF(66, y));
}
void camera(QPainter& p, const QColor& c) {
    begin(p, c);
    // One outline for the body and its raised top, with a lens of radius 15.
    p.drawPolygon(poly({{10, 34}, {30, 34}, {38, 22}, {62, 22}, {70, 34}, {90, 34}, {90, 80}, {10, 80}}));
    p.drawEllipse(QPointF(50, 56), 15, 15);
}
void videoCamera(QPainter& p, const QColor& c) {
    begin(p, c);
    p.drawRoundedRect(QRectF(8, 30, 58, 42), 6, 6);
    p.drawPolygon(poly({{66, 46}, {92, 32}, {92, 70}, {66, 56}}));
}
void kroProbe(QPainter& p, const QColor& c) {
    // The hand-held probe: a shaft with its tip on a point and markers on its head.
    begin(p, c);
    // The shaft runs from near the dot at (16, 90) up into the head rectangle; setBrush fills all
    // three dots.
    p.drawLine(QPointF(22, 84), QPointF(62, 36));
    p.drawRoundedRect(QRectF(50, 12, 40, 26), 6, 6);
    p.setBrush(c);
    p.drawEllipse(QPointF(60, 25), 4, 4);
    p.drawEllipse(QPointF(80, 25), 4, 4);
    p.drawEllipse(QPointF(16, 90), 4, 4);
}
void capture3d(QPainter& p, const QColor& c) {
    // A rider on the bike inside the corner brackets of a camera view.
    begin(p, c);
    // Each pair holds a corner and the signs that point its two 16-unit legs inward along y and x.
    for (const auto& corner :
         {std::pair<QPointF, QPointF>{{8, 8}, {1, 1}}, {{92, 8}, {-1, 1}}, {{8, 92}, {1, -1}}, {{92, 92}, {-1, -1}}}) {
        const QPointF at = corner.first;
        const QPointF d = corner.second;
        p.drawPolyline(poly({at + QPointF(0, 16 * d.y()), at, at + QPointF(16 * d.x(), 0)}));
    }
    p.drawEllipse(QPointF(30, 70), 10, 10);
    p.drawEllipse(QPointF(70, 70), 10, 10);
    p.drawEllipse(QPointF(56, 24), 6, 6);
    p.drawPolyline(poly({{30, 70}, {44, 70}, {40, 50}, {52, 34}, {66, 46}}));
    p.drawPolyline(poly({{40, 50}, {50, 58}, {46, 70}}));
}
void deleteIcon(QPainter& p, const QColor& c) {
    begin(p, c);
    // A lid line and handle, then a tapered can with two slats.
    p.drawLine(QPointF(16, 26), QPointF(84, 26));
    p.drawLine(QPointF(40, 26), QPointF(42, 14));
    p.drawLine(QPointF(42, 14), QPointF(58, 14));
    p.drawLine(QPointF(58, 14), QPointF(60, 26));
    p.drawPolygon(poly({{24, 26}, {30, 88}, {70, 88}, {76, 26}}));
    p.drawLine(QPointF(42, 42), QPointF(43, 74));
    p.drawLine(QPointF(58, 42), QPointF(57, 74));
}
void minus(QPainter& p, const QColor& c) {
    // A heavier pen (12.8 units) than kStroke.
    p.setPen(roundPen(c, kStroke * 1.6));
    p.drawLine(QPointF(18, 50), QPointF(82, 50));
}
void plus(QPainter& p, const QColor& c) {
    // plus reuses the pen that minus leaves set, so both strokes match.
    minus(p, c);
    p.drawLine(QPointF(50, 18), QPointF(50, 82));
}
void settings(QPainter& p, const QColor& c) {
    begin(p, c);
    QPolygonF gear;
    // 32 points at 11.25-degree steps, offset by half a step. (i / 2) % 2 alternates pairs of
    // points at radius 40 and 30, which gives 8 flat-topped teeth.
    for (int i = 0; i < 32; ++i) {
        const bool tooth = (i / 2) % 2 == 0;
        gear << polar(QPointF(50, 50), tooth ? 40 : 30, i * 360.0 / 32 + 360.0 / 64);
    }
    p.drawPolygon(gear);
    p.drawEllipse(QPointF(50, 50), 12, 12);
}
void kroArrow(QPainter& p, const QColor& c) {
    // Points right; the probe menu turns it for each choice.
    filled(p, c, poly({{8, 38}, {54, 38}, {54, 16}, {92, 50}, {54, 84}, {54, 62}, {8, 62}}));
}
void magnifier(QPainter& p, const QColor& c) {
    // The widths here are fixed rather than kStroke: at 20 pixels the scale is 0.2, so the ring is
    // 2.2 pixels wide and the handle 3.2.
    p.setPen(roundPen(c, 11));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(42, 42), 26, 26);
    p.setPen(roundPen(c, 16));
    p.drawLine(QPointF(62, 62), QPointF(88, 88));
}

// ---- the probe menu's choices ----
void cross(QPainter& p, const QColor& c) {
    p.setPen(roundPen(c, kStroke * 1.6));
    p.drawLine(QPointF(22, 22), QPointF(78, 78));
    p.drawLine(QPointF(78, 22), QPointF(22, 78));
}
void check(QPainter& p, const QColor& c) {
    p.setPen(roundPen(c, kStroke * 1.6));
    p.drawPolyline(poly({{16, 52}, {40, 76}, {84, 26}}));
}
void more(QPainter& p, const QColor& c) {
    begin(p, c);
    p.setBrush(c);
    for (qreal x : {24.0, 50.0, 76.0}) p.drawEllipse(QPointF(x, 50), 8, 8);
}
void quit(QPainter& p, const QColor& c) {
    p.setPen(roundPen(c, kStroke * 1.3));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from 3 o'clock: a start of
    // 120 with a span of 300 leaves a 60-degree gap centred on the top, where the vertical line
    // passes through.
    p.drawArc(QRectF(18, 20, 64, 64), 120 * 16, 300 * 16);
    p.drawLine(QPointF(50, 12), QPointF(50, 50));
}
void redo(QPainter& p, const QColor& c) {
    p.setPen(roundPen(c, kStroke * 1.3));
    // On this unflipped grid, falling angles run counter-clockwise on screen. The arc starts left
    // of centre at 200 degrees, goes down, round and up to -100 just left of the top, and
    // arcArrow's tangent of -190 points the head left.
    arcArrow(p, QPointF(50, 52), 30, 200, -100, 24);
}
void skip(QPainter& p, const QColor& c) {
    p.setPen(roundPen(c, kStroke * 1.6));
    // Two chevrons, 34 units apart.
    p.drawPolyline(poly({{20, 22}, {46, 50}, {20, 78}}));
    p.drawPolyline(poly({{54, 22}, {80, 50}, {54, 78}}));
}

// A named glyph; the name is the stem that each state suffix is appended to.
struct Family {
    const char* name;
    Glyph glyph;
    bool plain;  // also drawn without a state, in the accent colour
};

// Each family yields one picture per entry of kStates, plus one more when plain is set: 24
// families, 6 of them plain, give 78.
const Family kFamilies[] = {
    {"3D-Capture", capture3d, false},
    {"Back-to-Beginning", backToBeginning, false},
    {"Client-Select", clientSelect, true},
    {"Current-Session", currentSession, true},
    {"Diagnostics", diagnostics, true},
    {"Edit", edit, false},
    {"Fast-Forward", fastForward, false},
    {"Gondrel", gondrel, true},
    {"Measurements", measurements, true},
    {"My-Profile", myProfile, true},
    {"Open-Photo", openPhoto, false},
    {"Open-Video", openVideo, false},
    {"Pause", pause, false},
    {"Physical-Assessment", physicalAssessment, false},
    {"Play", play, false},
    {"Record", record, false},
    {"Report-Activity", reportActivity, false},
    {"Rewind", rewind, false},
    {"Step-Back", stepBack, false},
    {"Step-Forward", stepForward, false},
    {"Stop", stop, false},
    {"Take-Photo", camera, false},
    {"Video-Activity", videoCamera, false},
    {"Kro-Activity", kroProbe, false},
};

// The three states of a tab or button: idle, hovered, current.
const std::pair<const char*, QColor> kStates[] = {
    {"-Dark.png", ink::grey},
    {"-Medium.png", QColor(0xB9, 0xB6, 0xB2)},
    {"-Bright.png", Qt::white},
};

// Builds a square Picture under "Icons" with the given background. The drawer scales the 100-unit
// grid to the requested size: 1.28 at 128 pixels, 0.64 at 64, 0.2 at 20. glyph and colour are
// captured by value, so the Picture holds no reference to this call's arguments.
Picture icon(const QString& name, Glyph glyph, const QColor& colour, int pixels = kIconPixels,
             const QColor& background = Qt::transparent) {
    return Picture{QStringLiteral("Icons"), name, QSize(pixels, pixels), background,
                   [glyph, colour](QPainter& p, const QSizeF& size) {
                       p.scale(size.width() / 100.0, size.height() / 100.0);
                       glyph(p, colour);
                   }};
}

}  // namespace

// The family pictures come first, in kFamilies order with states in kStates order, followed by the
// single icons and then the menu pictures: 94 in all.
std::vector<Picture> iconPictures() {
    std::vector<Picture> out;
    for (const Family& family : kFamilies) {
        for (const auto& state : kStates) {
            out.push_back(
                icon(QString::fromLatin1(family.name) + QLatin1String(state.first), family.glyph, state.second));
        }
        if (family.plain) {
            out.push_back(icon(QString::fromLatin1(family.name) + QLatin1String(".png"), family.glyph, ink::accent));
        }
    }
    // Delete has no family entry; its two colours are added here by hand.
    out.push_back(icon(QStringLiteral("Delete-Bright.png"), deleteIcon, Qt::white));
    // For light rows, where the white one does not show.
    out.push_back(icon(QStringLiteral("Delete-Dark.png"), deleteIcon, ink::dark));
    // Only the dark state is made for minus, plus and settings.
    out.push_back(icon(QStringLiteral("Minus-Dark.png"), minus, ink::grey));
    out.push_back(icon(QStringLiteral("Plus-Dark.png"), plus, ink::grey));
    out.push_back(icon(QStringLiteral("Settings-Dark.png"), settings, ink::grey));
    out.push_back(icon(QStringLiteral("Kro-Arrow.png"), kroArrow, ink::accent));
    // The search box shows its magnifier inside a one-line field.
    out.push_back(icon(QStringLiteral("magnifying-glass-light-blue.png"), magnifier, QColor(0x7F, 0xD0, 0xEF), 20));
    out.push_back(icon(QStringLiteral("magnifying-glass-light-gray.png"), magnifier, QColor(0xC8, 0xC6, 0xC4), 20));
    out.push_back(icon(QStringLiteral("magnifying-glass-white.png"), magnifier, Qt::white, 20));
    // GIF keeps no partial transparency: the menu pictures sit on white.
    const std::pair<const char*, std::pair<Glyph, QColor>> menu[] = {
        {"icon_X.gif", {cross, ink::red}},
        {"icon_camera.gif", {camera, ink::dark}},
        {"icon_probe-accept.gif", {check, ink::accent}},
        {"icon_probe-more.gif", {more, ink::dark}},
        {"icon_probe-quit.gif", {quit, ink::red}},
        {"icon_probe-redo.gif", {redo, ink::dark}},
        {"icon_probe-skip.gif", {skip, ink::dark}},
    };
    // The menu pictures are 64 pixels on a white background.
    for (const auto& item : menu) {
        out.push_back(icon(QString::fromLatin1(item.first), item.second.first, item.second.second, 64, Qt::white));
    }
    return out;
}

}  // namespace quarn::pictures
