/*
 * Tests for AssessmentWidgetPelk's picture widget: how it crops a picture, how big the pages'
 * pictures end up, where it paints inside a larger widget, and what it does with no picture or
 * with an empty crop shape. coordinatePicture writes each pixel's own column and row into its
 * colour. A grabbed pixel therefore shows which source pixel was drawn there, so a test can check
 * the crop offset and not just the size.
 */
#include "assessment/page_descriptions.h"
#include "assessment/pages/aspect_ratio_pixmap_widget.h"
#include "assessment/pages/assessment_widget_pelk.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

namespace quarn {
namespace {

// A picture whose every pixel tells where it came from: red and green the
// column, blue the row.
QPixmap coordinatePicture(int width, int height) {
    // RGB32 stores the colour exactly, so the coordinates can be read back unchanged after
    // painting.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x & 0xFF, x >> 8, y & 0xFF));
    return QPixmap::fromImage(image);
}

// One crop: `asked` is a shape for the centred crop and a size for cropPixmap; `expected` is the
// resulting pixmap size, and `from` is the source pixel expected at its top-left.
struct CropCase {
    const char* what;
    QSize source;
    bool centred;  // cropToAspectRatio, else cropPixmap from (0, 0)
    QSize asked;
    QSize expected;
    QPoint from;
};

// Worked case "wide to portrait": 509 rows are kept and 509 × 533 / 800 ≈ 339.1 gives 339 columns.
// The 355 spare columns put the left edge at 178. Likewise 482 × 800 / 533 ≈ 723.5 gives 723 rows,
// starting at row 39 of the 77 spare.
TEST(AspectRatioPixmapWidget, CropsKeepTheAskedShape) {
    const std::vector<CropCase> cases = {
        {"wide to portrait", {694, 509}, true, {533, 800}, {339, 509}, {178, 0}},
        {"wide to a less wide shape", {800, 511}, true, {694, 509}, {696, 511}, {52, 0}},
        {"portrait to a wider shape", {482, 800}, true, {533, 800}, {482, 723}, {0, 39}},
        {"same shape", {800, 533}, true, {800, 533}, {800, 533}, {0, 0}},
        {"narrower and lower than asked", {366, 533}, false, {533, 800}, {355, 533}, {0, 0}},
        {"not wider, high enough", {300, 900}, false, {533, 800}, {300, 800}, {0, 0}},
        {"wider than asked", {800, 533}, false, {533, 800}, {355, 533}, {0, 0}},
    };
    for (const CropCase& c : cases) {
        AspectRatioPixmapWidget widget;
        widget.setPixmap(coordinatePicture(c.source.width(), c.source.height()));
        if (c.centred)
            widget.cropToAspectRatio(c.asked.width(), c.asked.height());
        else
            widget.cropPixmap(0, 0, c.asked.width(), c.asked.height());
        EXPECT_EQ(widget.pixmapSize(), c.expected) << c.what;
        // Sizing the widget to the pixmap means nothing is scaled, so pixel (0, 0) of the grab is
        // the crop's first source pixel.
        widget.resize(widget.pixmapSize());  // shown at its own size: the pixels are the source's
        widget.show();
        const QImage shown = widget.grab().toImage();
        const QRgb pixel = shown.pixel(0, 0);
        // Rebuilds the column from red plus green shifted up 8 bits, and the row from blue.
        EXPECT_EQ(QPoint(qRed(pixel) + (qGreen(pixel) << 8), qBlue(pixel)), c.from) << c.what;
    }
}

// Each page crops its pictures when it is built. For example, the knee page's second picture, 482
// × 800, comes out 482 × 723, as in the "portrait to a wider shape" case above.
TEST(AspectRatioPixmapWidget, ThePagesCutTheGeneratedPicturesToOneShape) {
    initResources();
    struct Case {
        const PageDescription* page;
        int picture;
        QSize expected;
    };
    const std::vector<Case> cases = {
        {&footStructurePage(), 0, {694, 509}}, {&footStructurePage(), 1, {740, 543}},
        {&footStructurePage(), 2, {696, 511}}, {&kneePositionPage(), 0, {533, 800}},
        {&kneePositionPage(), 1, {482, 723}},  {&kneePositionPage(), 2, {528, 792}},
        {&levelPelvisPage(), 0, {793, 516}},   {&levelPelvisPage(), 1, {800, 520}},
        {&levelPelvisPage(), 2, {800, 533}},
    };
    for (const Case& c : cases) {
        AssessmentWidgetPelk page(*c.page);
        EXPECT_EQ(page.picture(c.picture)->pixmapSize(), c.expected)
            << c.page->title.toStdString() << " picture " << c.picture;
    }
}

// The 800-column source loses 7 columns to make 793. Starting at column 4 keeps the cut centred.
// The cut is then scaled smoothly, keeping its shape, to the widget's laid-out size.
TEST(AspectRatioPixmapWidget, LevelPelvisCutsItsFirstPictureFromTheMiddle) {
    initResources();
    const QImage whole(":/AssessmentPictures/LevelPelvis1.jpg");
    ASSERT_EQ(whole.size(), QSize(800, 516));
    AssessmentWidgetPelk page(levelPelvisPage());
    page.show();
    // Waits for the shown page to be laid out; until then the picture widget's size, and with it
    // the expected scaling, is not final.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    AspectRatioPixmapWidget* cut = page.picture(0);
    const QImage expected = QPixmap::fromImage(whole.copy(4, 0, 793, 516))
                                .scaled(cut->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                .toImage()
                                .convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(cut->shownRect().size(), expected.size());
    // Only the area inside shownRect is compared, since the rest of the widget is background.
    EXPECT_EQ(cut->grab().toImage().copy(cut->shownRect()).convertToFormat(QImage::Format_RGB32), expected);
}

TEST(AspectRatioPixmapWidget, FillsItsWidgetCentred) {
    AspectRatioPixmapWidget widget;
    widget.setPixmap(coordinatePicture(800, 533));
    // 300 × 533 / 800 = 199.875, taken down to 199.
    EXPECT_EQ(widget.heightForWidth(300), 199);
    widget.resize(300, 300);
    widget.show();
    // The 101 spare rows of the 300-high widget put the picture's top at row 51.
    EXPECT_EQ(widget.shownRect(), QRect(0, 51, 300, 199));
    EXPECT_EQ(widget.sizeHint(), QSize(300, 199));
    const QImage painted = widget.grab().toImage();
    EXPECT_NE(painted.pixel(150, 51), painted.pixel(150, 50)) << "the picture starts at y 51";
    EXPECT_NE(painted.pixel(150, 249), painted.pixel(150, 250)) << "and ends after 199 rows";
}

// A widget that was never given a picture and one whose picture failed to load must behave the
// same. Crops do nothing, the widget asks for no space, and nothing is painted.
TEST(AspectRatioPixmapWidget, WithoutAPictureItTakesNoSpaceAndDrawsNothing) {
    AspectRatioPixmapWidget never;
    AspectRatioPixmapWidget missing;
    missing.loadPixmap(":/AssessmentPictures/NoSuchPicture.jpg");
    for (AspectRatioPixmapWidget* widget : {&never, &missing}) {
        widget->cropToAspectRatio(533, 800);
        widget->cropPixmap(0, 0, 533, 800);
        widget->cropToAspectRatio(0, 0);
        EXPECT_EQ(widget->pixmapSize(), QSize());
        EXPECT_EQ(widget->heightForWidth(300), 0);
        EXPECT_EQ(widget->sizeHint(), QSize(0, 0));
        widget->resize(200, 200);
        widget->show();
        QPixmap canvas(200, 200);
        canvas.fill(Qt::magenta);
        // Rendering without the window background leaves any pixel the widget does not paint
        // magenta.
        widget->render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
        EXPECT_EQ(canvas.toImage().pixel(100, 100), QColor(Qt::magenta).rgb());
    }
}

// A crop with a zero width or height in its shape leaves the 80 × 50 picture as it was.
TEST(AspectRatioPixmapWidget, ACropWithAnEmptyShapeChangesNothing) {
    AspectRatioPixmapWidget widget;
    widget.setPixmap(coordinatePicture(80, 50));
    widget.cropToAspectRatio(0, 10);
    widget.cropToAspectRatio(10, 0);
    widget.cropPixmap(0, 0, 0, 10);
    EXPECT_EQ(widget.pixmapSize(), QSize(80, 50));
}

}  // namespace
}  // namespace quarn
