// The Gondrel page: its one centred text naming the report page's button.

#include "shell/gondrel_screen.h"

#include <gtest/gtest.h>
#include <QGridLayout>
#include <QLabel>

namespace quarn {
namespace {

// The label must be the page's only one, its text is compared word for word including the line
// break, and it must sit alone in grid cell 0,0, centred both across and down.
TEST(GondrelTest, ShowsTheTwoLineTextCentred) {
    GondrelScreen page;
    const QList<QLabel*> labels = page.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(),
              "If you would like to get a kro (bike) file to upload to gondrel, simply open the session\n"
              "that you're intrested in, go to the report builder, and click \"Open Session Folder\".");
    // The layout has to be a QGridLayout; a failed cast stops the test here instead of crashing on
    // the next line.
    auto* grid = qobject_cast<QGridLayout*>(page.layout());
    ASSERT_NE(grid, nullptr);
    QLayoutItem* item = grid->itemAtPosition(0, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->widget(), labels[0]);
    EXPECT_EQ(item->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
}

}  // namespace
}  // namespace quarn
