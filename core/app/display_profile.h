#pragma once
// The screen the program runs on, measured once, and the fonts and button sizes
// that follow from its width.

#include <QFont>
#include <QPalette>
#include <QSize>
#include <QVector>

namespace quarn {

class DisplayProfile {
public:
    // The one profile, measured on the first call; never freed.
    static DisplayProfile* instance();

    // An unmeasured profile: default fonts, sizes of -1, class 0.
    DisplayProfile() = default;

    QSize screenSize() const { return {screenWidth, screenHeight}; }
    int displayClass() const { return displayClassValue; }

    // Stores the size and sets the class, the fonts and the sizes from the width.
    void setScreenSize(int width, int height);

    // The twelve fonts by index: 0-4 normal from huge to small, 5-9 the same
    // sizes bold, 10 tiny, 11 bold tiny. Index 3 is the application font.
    const QFont& displayFont(int index) const;

    // The shared application palette, filled on the first call.
    static const QPalette& applicationPalette();

    // Class 0 below 1280 pixels, then 1 from 1280, 2 from 1360, 3 from 1440,
    // 4 from 1600 and 5 from 1920; logs a line for each threshold passed.
    static int displayClassForWidth(int width);

    // The index of the widest screen (the first of equals), or -1 when no screen
    // is wider than 0 pixels.
    static int widestScreen(const QVector<int>& widths);

    QFont fontHuge;
    QFont fontLarge;
    QFont fontMedium;
    QFont fontNormal;
    QFont fontSmall;
    QFont boldFontHuge;
    QFont boldFontLarge;
    QFont boldFontMedium;
    QFont boldFontNormal;
    QFont boldFontSmall;
    QFont fontTiny;
    QFont boldFontTiny;
    QSize largeSquare{-1, -1};
    QSize mediumSquare{-1, -1};
    QSize smallSquare{-1, -1};
    int screenWidth = -1;
    int screenHeight = -1;
    int displayClassValue = 0;

private:
    void measureScreens();
};

}  // namespace quarn
