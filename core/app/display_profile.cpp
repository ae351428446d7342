/*
 * Measures the screens once and turns the widest screen's width into fonts and square sizes.
 * instance() creates the singleton and calls measureScreens, which picks a screen with
 * widestScreen and hands its size to setScreenSize. That method maps the width to a display class
 * 0 to 5 with displayClassForWidth, and layoutOf maps the class to one of three size tables from
 * which makeFont builds twelve fonts. The fields are public and are overwritten by any later
 * setScreenSize call. The palette is a separate shared static built on first use.
 */
#include "core/app/display_profile.h"

#include "core/app/theme_colors.h"

#include <QDebug>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <iterator>

namespace quarn {
namespace {

const QString kFamily = QStringLiteral("Eurostile");

// Five point sizes used for both the normal and the bold fonts, then the edge lengths of the three
// square QSize values.
struct ClassLayout {
    int huge, large, medium, normal, small;  // point sizes
    int largeSquare, mediumSquare, smallSquare;
};

// Example: width 1366 gives class 2, so regular applies, with a normal font of 11 points and a
// medium square of 35 by 35. The three tables are static locals, so the returned reference stays
// valid.
const ClassLayout& layoutOf(int displayClass) {
    static const ClassLayout compact{20, 14, 12, 10, 8, 45, 25, 12};
    static const ClassLayout regular{25, 15, 13, 11, 9, 55, 35, 20};
    static const ClassLayout wide{35, 20, 16, 14, 12, 75, 40, 25};
    switch (displayClass) {
        case 1:
            return compact;
        case 2:
        case 3:
            return regular;
        default:
            return wide;  // classes 4 and 5, and class 0, which never gets a window
    }
}

QFont makeFont(int points, bool bold) {
    // Bold means DemiBold; the last argument keeps every font upright.
    return QFont(kFamily, points, bold ? QFont::DemiBold : QFont::Normal, false);
}

}  // namespace

DisplayProfile* DisplayProfile::instance() {
    // measureScreens runs before the pointer is stored, so no caller sees an unmeasured profile;
    // QGuiApplication::screens() needs the application object, so the first call must come after
    // it exists.
    static DisplayProfile* profile = [] {
        auto* p = new DisplayProfile;
        p->measureScreens();
        return p;
    }();
    return profile;
}

void DisplayProfile::measureScreens() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    QVector<int> widths;
    // Widths keep the order of screens, so the index widestScreen returns also indexes screens.
    for (const QScreen* screen : screens) widths.append(screen->geometry().width());
    int chosen = widestScreen(widths);
    const QScreen* screen = nullptr;
    // -1 comes back when there are no screens or every width is 0; primaryScreen may then also be
    // null.
    if (chosen < 0) {
        qDebug() << "FATAL ERROR: could not get monitor resolution, using main monitor.";
        screen = QGuiApplication::primaryScreen();
    } else {
        screen = screens.at(chosen);
    }
    // A null screen gives a default QRect of width and height 0, which displayClassForWidth turns
    // into class 0, using the wide table.
    const QRect geometry = screen ? screen->geometry() : QRect();
    setScreenSize(geometry.width(), geometry.height());
}

int DisplayProfile::widestScreen(const QVector<int>& widths) {
    int chosen = -1;
    int widest = 0;
    for (int i = 0; i < widths.size(); ++i) {
        // Strict comparison keeps the first of equal widths: {1920, 2560, 2560} gives 1.
        if (widths[i] > widest) {
            widest = widths[i];
            chosen = i;
        }
    }
    return chosen;
}

int DisplayProfile::displayClassForWidth(int width) {
    // Anything narrower returns 0 at once, without walking the steps.
    if (width < 1280) {
        qDebug() << "FATAL ERROR: Monitor width in pixels is less than 1280, can't run application!";
        return 0;
    }
    struct Step {
        int from;
        const char* line;
    };
    static const Step steps[] = {{1360, "Resolution is Small"},
                                 {1440, "Resolution is Normal"},
                                 {1600, "Resolution is Large"},
                                 {1920, "Resolution is Larger"}};
    // Counts up from 1 for each threshold reached and stops at the first one missed, so the steps
    // must stay ascending: 1600 passes 1360, 1440 and 1600, stops at 1920 and gives 4.
    int displayClass = 1;
    for (const Step& step : steps) {
        if (width < step.from) break;
        qDebug() << step.line;
        ++displayClass;
    }
    return displayClass;
}

void DisplayProfile::setScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    // Flushing makes the line appear at once even when stdout is buffered.
    std::printf("Using screen size (WxH) of: %d x %d\n", width, height);
    std::fflush(stdout);

    // Only the width decides the class; the height is stored but takes no part in the layout.
    displayClassValue = displayClassForWidth(width);
    const ClassLayout& l = layoutOf(displayClassValue);
    fontHuge = makeFont(l.huge, false);
    fontLarge = makeFont(l.large, false);
    fontMedium = makeFont(l.medium, false);
    fontNormal = makeFont(l.normal, false);
    fontSmall = makeFont(l.small, false);
    boldFontHuge = makeFont(l.huge, true);
    boldFontLarge = makeFont(l.large, true);
    boldFontMedium = makeFont(l.medium, true);
    boldFontNormal = makeFont(l.normal, true);
    boldFontSmall = makeFont(l.small, true);
    // The tiny fonts are 4 points in every class.
    fontTiny = makeFont(4, false);
    boldFontTiny = makeFont(4, true);
    largeSquare = QSize(l.largeSquare, l.largeSquare);
    mediumSquare = QSize(l.mediumSquare, l.mediumSquare);
    smallSquare = QSize(l.smallSquare, l.smallSquare);
}

const QFont& DisplayProfile::displayFont(int index) const {
    // The array order defines the indices callers use, so reordering it changes which font each
    // index returns.
    const QFont* fonts[] = {&fontHuge,       &fontLarge,     &fontMedium,    &fontNormal,
                            &fontSmall,      &boldFontHuge,  &boldFontLarge, &boldFontMedium,
                            &boldFontNormal, &boldFontSmall, &fontTiny,      &boldFontTiny};
    // Out-of-range indices such as -1 or 12 fall back to the normal font.
    if (index < 0 || index >= static_cast<int>(std::size(fonts))) return fontNormal;
    return *fonts[index];
}

const QPalette& DisplayProfile::applicationPalette() {
    // Built once on first call; each role is set for QPalette::All, so active, inactive and
    // disabled widgets share the same colours.
    static const QPalette palette = [] {
        QPalette p;
        const auto set = [&p](QPalette::ColorRole role, const QColor& colour) {
            p.setBrush(QPalette::All, role, QBrush(colour, Qt::SolidPattern));
        };
        set(QPalette::Window, Qt::black);
        set(QPalette::WindowText, Qt::white);
        set(QPalette::Base, Qt::white);
        set(QPalette::AlternateBase, themeColors::alternateBase);
        set(QPalette::Text, Qt::black);
        set(QPalette::Button, themeColors::button);
        set(QPalette::ButtonText, Qt::black);
        set(QPalette::BrightText, Qt::white);
        set(QPalette::Highlight, themeColors::highlight);
        set(QPalette::HighlightedText, Qt::white);
        set(QPalette::Link, Qt::blue);
        set(QPalette::LinkVisited, themeColors::highlight);
        return p;
    }();
    return palette;
}

}  // namespace quarn
