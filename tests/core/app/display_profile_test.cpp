/*
 * Tests how DisplayProfile turns a screen width into a display class, which log lines each width
 * threshold produces, and which font sizes and square sizes each class gets. It also checks font
 * lookup by index, the choice of the widest screen, and the shared application palette. Most tests
 * walk a table of cases in a loop and stream the input into the failure message, so a failing row
 * names itself.
 */
#include "core/app/display_profile.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>
#include <QStringList>

namespace {

using quarn::test::LogCapture;

// Each boundary is tested from both sides: a class starts exactly at its threshold (1280, 1360,
// 1440, 1600, 1920), and the width one below it stays in the class before. Widths under 1280 give
// 0, and 3840 still gives 5.
TEST(DisplayProfileTest, ClassByWidth) {
    const struct {
        int width;
        int displayClass;
    } cases[] = {{0, 0},    {1279, 0}, {1280, 1}, {1359, 1}, {1360, 2}, {1439, 2},
                 {1440, 3}, {1599, 3}, {1600, 4}, {1919, 4}, {1920, 5}, {3840, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(quarn::DisplayProfile::displayClassForWidth(c.width), c.displayClass) << c.width;
    }
}

TEST(DisplayProfileTest, EachThresholdPassedLogsItsLineInOrder) {
    const struct {
        int width;
        QStringList lines;
    } cases[] = {
        {1279, {"FATAL ERROR: Monitor width in pixels is less than 1280, can't run application!"}},
        {1280, {}},
        {1600, {"Resolution is Small", "Resolution is Normal", "Resolution is Large"}},
        {1920, {"Resolution is Small", "Resolution is Normal", "Resolution is Large", "Resolution is Larger"}},
    };
    for (const auto& c : cases) {
        // A LogCapture per case collects only the lines logged during that one call. The expected
        // lists show that each threshold from 1360 upward that the width reaches adds its own
        // line, in ascending order. For example, 1600 reaches 1360, 1440 and 1600, so it logs
        // three lines.
        LogCapture capture;
        quarn::DisplayProfile::displayClassForWidth(c.width);
        EXPECT_EQ(capture.lines(), c.lines) << c.width;
    }
}

TEST(DisplayProfileTest, FontsAndSquaresFollowTheClass) {
    const struct {
        int width;
        int huge, large, medium, normal, small;
        int largeSquare, mediumSquare, smallSquare;
    } cases[] = {
        {1279, 35, 20, 16, 14, 12, 75, 40, 25},  // class 0 lays out like the wide classes
        {1280, 20, 14, 12, 10, 8, 45, 25, 12},  {1440, 25, 15, 13, 11, 9, 55, 35, 20},
        {1360, 25, 15, 13, 11, 9, 55, 35, 20},  {1600, 35, 20, 16, 14, 12, 75, 40, 25},
        {2560, 35, 20, 16, 14, 12, 75, 40, 25},
    };
    for (const auto& c : cases) {
        // Indices 0–4 are the normal-weight fonts from largest to smallest, and i + 5 is the
        // DemiBold font of the same size. The tiny fonts stay at 4 points for every class. The
        // height of 1000 is passed only to check that screenSize keeps both dimensions.
        quarn::DisplayProfile p;
        p.setScreenSize(c.width, 1000);
        const int sizes[] = {c.huge, c.large, c.medium, c.normal, c.small};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(p.displayFont(i).pointSize(), sizes[i]) << c.width << " font " << i;
            EXPECT_EQ(p.displayFont(i + 5).pointSize(), sizes[i]) << c.width << " bold font " << i;
            EXPECT_EQ(p.displayFont(i).weight(), QFont::Normal);
            EXPECT_EQ(p.displayFont(i + 5).weight(), QFont::DemiBold);
        }
        EXPECT_EQ(p.fontTiny.pointSize(), 4);
        EXPECT_EQ(p.boldFontTiny.weight(), QFont::DemiBold);
        EXPECT_EQ(p.largeSquare, QSize(c.largeSquare, c.largeSquare)) << c.width;
        EXPECT_EQ(p.mediumSquare, QSize(c.mediumSquare, c.mediumSquare)) << c.width;
        EXPECT_EQ(p.smallSquare, QSize(c.smallSquare, c.smallSquare)) << c.width;
        EXPECT_EQ(p.screenSize(), QSize(c.width, 1000));
    }
}

TEST(DisplayProfileTest, FontsByIndexInProfileOrder) {
    quarn::DisplayProfile p;
    p.setScreenSize(1280, 1024);
    const QFont* expected[] = {&p.fontHuge,       &p.fontLarge,     &p.fontMedium,    &p.fontNormal,
                               &p.fontSmall,      &p.boldFontHuge,  &p.boldFontLarge, &p.boldFontMedium,
                               &p.boldFontNormal, &p.boldFontSmall, &p.fontTiny,      &p.boldFontTiny};
    // Comparing addresses shows that displayFont returns a reference to the profile's own member,
    // not a copy. Index 10 is the tiny font and 11 is the bold tiny font.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(&p.displayFont(i), expected[i]) << i;
    EXPECT_EQ(p.displayFont(3).family(), "Eurostile");
    EXPECT_FALSE(p.displayFont(3).italic());
}

TEST(DisplayProfileTest, WidestScreenIsChosenAndTiesKeepTheFirst) {
    const struct {
        QVector<int> widths;
        int chosen;
    } cases[] = {
        {{1920, 2560}, 1}, {{1920, 1920}, 0}, {{2560, 1920, 2560}, 0}, {{}, -1}, {{0, 0}, -1}, {{0, 1280}, 1},
    };
    // The result is the index of the largest width, and the first one wins on a tie. It is -1 when
    // the list is empty or every width is 0, and a zero width never beats a positive one, so {0,
    // 1280} gives 1.
    for (const auto& c : cases) EXPECT_EQ(quarn::DisplayProfile::widestScreen(c.widths), c.chosen);
}

TEST(DisplayProfileTest, ApplicationPaletteForAllGroups) {
    const QPalette& palette = quarn::DisplayProfile::applicationPalette();
    const struct {
        QPalette::ColorRole role;
        QColor colour;
    } cases[] = {
        {QPalette::Window, Qt::black},
        {QPalette::WindowText, Qt::white},
        {QPalette::Base, Qt::white},
        {QPalette::AlternateBase, QColor("#AE7071")},
        {QPalette::Text, Qt::black},
        {QPalette::Button, QColor("#1E1C1A")},
        {QPalette::ButtonText, Qt::black},
        {QPalette::BrightText, Qt::white},
        {QPalette::Highlight, QColor("#781213")},
        {QPalette::HighlightedText, Qt::white},
        {QPalette::Link, Qt::blue},
        {QPalette::LinkVisited, QColor("#781213")},
    };
    for (const auto& c : cases) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            // Every role is checked in the Active, Inactive and Disabled groups, so a widget looks
            // the same whatever its state, always with a solid brush.
            EXPECT_EQ(palette.brush(group, c.role).color(), c.colour) << c.role << " group " << group;
            EXPECT_EQ(palette.brush(group, c.role).style(), Qt::SolidPattern);
        }
    }
    // The same address on a second call shows that one palette object is shared rather than
    // rebuilt on each call.
    EXPECT_EQ(&palette, &quarn::DisplayProfile::applicationPalette());
}

}  // namespace
