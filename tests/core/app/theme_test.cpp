/*
 * Tests the program's look: style fallback, font loading from resources and from disk, and the
 * style sheet's colours. initResources runs once per suite, before any test reads the :/
 * resources. The first test asserts that a QApplication exists, because polishing widgets and
 * resolving fonts need one.
 */
#include "platform/gui/app_style.h"
#include "resources/resources.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextEdit>

namespace {

class ThemeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { quarn::initResources(); }
    static QString styleSheet() {
        QFile f(":/QSS/style.qss");
        // An unreadable sheet gives an empty string, which the colour test rejects.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(ThemeTest, MissingVistaStyleFallsBackToFusion) {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(app, nullptr);
    // When windowsvista is not available, applyStyle returns the name of the style it used
    // instead, compared here in lower case.
    EXPECT_EQ(quarn::platform::applyStyle(*app, "windowsvista").toLower(), "fusion");
}

TEST_F(ThemeTest, EurostileFindsTheCompiledInFont) {
    EXPECT_FALSE(quarn::platform::loadFontAs(":/Fonts/NoSuchFont.ttf", "Nothing"));
    ASSERT_TRUE(quarn::platform::loadFontAs(":/Fonts/Eurosti.ttf", "Eurostile"));
    // After loading, the family Eurostile substitutes to DejaVu Sans, and a 12-point font of that
    // family resolves to it.
    EXPECT_EQ(QFont::substitute("Eurostile").toLower(), "dejavu sans");
    EXPECT_EQ(QFontInfo(QFont("Eurostile", 12)).family(), "DejaVu Sans");
}

TEST_F(ThemeTest, AFontFileOnTheDiskLoadsToo) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString copy = folder.filePath("bold.ttf");
    // The resource is copied to a real file so that loadFontAs is tried with a disk path.
    ASSERT_TRUE(QFile::copy(":/Fonts/Eurostib.ttf", copy));
    ASSERT_TRUE(quarn::platform::loadFontAs(copy, "Eurostile Heavy"));
    EXPECT_EQ(QFont::substitute("Eurostile Heavy").toLower(), "dejavu sans");
}

TEST_F(ThemeTest, StyleSheetColoursLabelsAndTheSearchBox) {
    const QString sheet = styleSheet();
    ASSERT_FALSE(sheet.isEmpty());
    QWidget window;
    window.setStyleSheet(sheet);
    QLabel label("text", &window);
    QLineEdit plain(&window);
    QLineEdit search(&window);
    search.setObjectName("searchBox");
    for (QWidget* w : {static_cast<QWidget*>(&label), static_cast<QWidget*>(&plain), static_cast<QWidget*>(&search)}) {
        // Polishing applies the style sheet to each palette without showing the window.
        w->ensurePolished();
    }
    EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor("#FFFFFF"));
    EXPECT_EQ(plain.palette().color(QPalette::Text), QColor("#000000"));
    EXPECT_EQ(plain.palette().color(QPalette::Base), QColor("#FFFFFF"));
    // Only the line edit named searchBox gets red text; the plain one keeps black on white.
    EXPECT_EQ(search.palette().color(QPalette::Text), QColor(Qt::red));
}

TEST_F(ThemeTest, ScrollAreasAreSeeThroughButTheirContentIsNot) {
    QWidget window;
    window.setStyleSheet(styleSheet());
    auto* area = new QScrollArea(&window);
    auto* inner = new QWidget;
    auto* notes = new QTextEdit(inner);
    // The area takes ownership of inner and the window owns the area, so nothing is deleted by
    // hand.
    area->setWidget(inner);
    for (QWidget* w : {static_cast<QWidget*>(area), inner, static_cast<QWidget*>(notes)}) {
        w->ensurePolished();
    }
    // Returns the alpha of the colour behind a widget: 0 is fully see-through and 255 is opaque.
    const auto ground = [](const QWidget* w) { return w->palette().color(w->backgroundRole()).alpha(); };
    EXPECT_EQ(ground(inner), 0);
    EXPECT_EQ(ground(notes), 255);
}

}  // namespace
