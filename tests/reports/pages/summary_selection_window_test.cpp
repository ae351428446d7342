#include "reports/pages/summary_button.h"
#include "reports/pages/summary_selection_window.h"
#include "tests/reports/pages/report_pages_fixture.h"
#include "tests/shell/selection_columns.h"

#include <QImage>
#include <QSignalSpy>

namespace quarn {
namespace {

using test::choose;
using test::placeholder;
using test::shownIn;

class SummarySelectionWindowTest : public test::ReportPagesTest {
protected:
    // The summary button the third column shows; null when it shows none.
    static SummaryButton* summaryShown(const QDialog& window) {
        QWidget* column = shownIn(window, 4);
        return column ? column->findChild<SummaryButton*>() : nullptr;
    }

    // The number of separate bands of dark rows, that is of lines of text, that
    // the button draws.
    static int textLines(SummaryButton& button) {
        const QImage picture = button.grab().toImage();
        int bands = 0;
        bool inBand = false;
        for (int y = 0; y < picture.height(); ++y) {
            bool dark = false;
            for (int x = 0; x < picture.width() && !dark; ++x) dark = qGray(picture.pixel(x, y)) < 80;
            if (dark && !inBand) ++bands;
            inBand = dark;
        }
        return bands;
    }
};

TEST_F(SummarySelectionWindowTest, ShowsTheChosenSessionsSummaryOrSaysThereIsNone) {
    active.postSessionNotes = QStringLiteral("Today's notes");
    store(active, sessionFolder, "info.session");
    SummarySelectionWindow window;
    window.show();
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));

    choose(window, 0, QStringLiteral("Alpha, Road"));
    choose(window, 2, QStringLiteral("Empty"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("No Summary For This Session"));
    // The active session is listed with the others, so its own summary can be taken.
    choose(window, 2, QStringLiteral("Morning"));
    ASSERT_NE(summaryShown(window), nullptr);
    EXPECT_EQ(summaryShown(window)->summaryText(), QStringLiteral("Today's notes"));

    // Another frame's sessions hold other summaries: the third column starts over.
    choose(window, 0, QStringLiteral("Beta, Road"));
    EXPECT_EQ(placeholder(window, 4), QStringLiteral("Please select a Session first"));
}

TEST_F(SummarySelectionWindowTest, ASummaryIsDrawnLineForLine) {
    for (const auto& [text, lines] : {std::pair{QStringLiteral("One line"), 1},
                                      std::pair{QStringLiteral("First line\nSecond line"), 2},
                                      std::pair{QStringLiteral("A\nB\nC"), 3}}) {
        SummaryButton button(text);
        button.resize(300, 285);
        EXPECT_EQ(textLines(button), lines) << text.toStdString();
    }
}

TEST_F(SummarySelectionWindowTest, AClickHandsOverTheTextUnchangedAndCloses) {
    SummarySelectionWindow window;
    QSignalSpy chosen(&window, &SummarySelectionWindow::sigSummarySelected);
    window.show();
    choose(window, 0, QStringLiteral("Beta, Road"));
    choose(window, 2, QStringLiteral("Evening"));
    ASSERT_NE(summaryShown(window), nullptr);
    summaryShown(window)->click();
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toString(), eveningSummary);
}

}  // namespace
}  // namespace quarn
