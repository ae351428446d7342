// The program's style sheet as the screens get it: the rules that name the
// program's own classes reach them, and check boxes show on and off apart.

#include "core/records/user_client.h"
#include "resources/resources.h"
#include "shell/button_selection_widget.h"
#include "shell/client_button.h"
#include "shell/client_column.h"
#include "shell/client_row_delegate.h"
#include "shell/login_screen.h"
#include "tests/shell/login_fixture.h"
#include "tests/support/contrast.h"
#include "tests/support/focus_drawing.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <cstdlib>
#include <functional>

namespace quarn::test {
namespace {

QColor pixelOf(QWidget& widget, QPoint at) {
    return widget.grab().toImage().pixelColor(at);
}

int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

class StyleAppliedTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        initResources();
        QFile sheet(QStringLiteral(":/QSS/style.qss"));
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
    void TearDown() override {
        qApp->setStyleSheet(QString());
        LoginTest::TearDown();
    }
};

TEST_F(StyleAppliedTest, NewButtonsAndChosenRecordsTakeTheirRules) {
    ButtonSelectionWidget column(QStringLiteral("Client"), nullptr, true);
    column.clearButtons();  // puts the New button at the top of the column
    UserClient ann;
    ann.firstName = QStringLiteral("Ann");
    ann.lastName = QStringLiteral("Smith");
    auto* chosen = new UserClientButton(&ann, false);
    column.insertButton(chosen);
    column.resize(300, 400);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));

    // "New Client": white text on the column's dark button colour.
    QPushButton* newButton = nullptr;
    for (QPushButton* b : column.findChildren<QPushButton*>()) {
        if (b->text() == "New Client") newButton = b;
    }
    ASSERT_NE(newButton, nullptr);
    EXPECT_EQ(pixelOf(*newButton, QPoint(8, newButton->height() / 2)), QColor("#3D3834"));

    // The chosen record carries the accent border.
    chosen->setChecked(true);
    EXPECT_EQ(pixelOf(*chosen, QPoint(1, chosen->height() / 2)), QColor("#00A0DF"));
    // It keeps its face: the chosen options' fill is not a record's.
    EXPECT_EQ(pixelOf(*chosen, QPoint(chosen->width() / 2, 6)), QColor("#3D3834"));
}

TEST_F(StyleAppliedTest, ClientRowsLookLikeClientButtons) {
    ClientColumn column(nullptr);
    UserClient ann;
    ann.firstName = QStringLiteral("Ann");
    ann.lastName = QStringLiteral("Smith");
    UserClient bob;
    bob.firstName = QStringLiteral("Bob");
    bob.lastName = QStringLiteral("Young");
    column.setClients({&bob, &ann});
    column.choose(&ann);
    column.resize(300, 400);
    column.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&column));

    EXPECT_EQ(pixelOf(*column.newButton(), QPoint(8, column.newButton()->height() / 2)), QColor("#3D3834"));
    QListView* view = column.listView();
    const QRect chosen = view->visualRect(view->model()->index(0, 0));
    const QRect other = view->visualRect(view->model()->index(1, 0));
    EXPECT_GE(chosen.height(), 85);
    const QImage rows = view->viewport()->grab().toImage();
    EXPECT_EQ(rows.pixelColor(chosen.left() + 1, chosen.center().y()), QColor("#00A0DF")) << "the chosen mark";
    EXPECT_EQ(rows.pixelColor(other.left() + 8, other.center().y()), QColor("#3D3834")) << "the button face";

    // The Edit button's text and the main text are drawn over the face.
    const auto drawnOnFace = [&](const QRect& area) {
        int drawn = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) drawn += rows.pixelColor(x, y) != QColor("#3D3834");
        }
        return drawn;
    };
    EXPECT_GT(drawnOnFace(column.rowDelegate()->editRect(other).adjusted(4, 4, -4, -4)), 0) << "Edit";
    // Its text reads at 4.5:1 or more, as every text should.
    EXPECT_GE(strongestContrast(rows, column.rowDelegate()->editRect(other), QColor("#3D3834")), 4.5);
    EXPECT_GT(drawnOnFace(QRect(other.left() + 10, other.top() + 20, other.width() / 2, 30)), 0) << "Young, Bob";
}

TEST_F(StyleAppliedTest, StartUpScreenIsBlack) {
    writeOperator("0.operator", "Admin", "boss");
    LoginScreen screen;
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    EXPECT_EQ(pixelOf(screen, QPoint(2, 2)), QColor(Qt::black));
}

TEST_F(StyleAppliedTest, CheckBoxesTellOnFromOffAtAGlanceOnDarkAndLightGround) {
    for (const char* ground : {"#111111", "#FFFFFF"}) {
        SCOPED_TRACE(ground);
        QWidget page;
        page.setStyleSheet(QStringLiteral("QWidget#page { background-color: %1; }").arg(ground));
        page.setObjectName("page");
        auto* off = new QCheckBox(&page);
        auto* on = new QCheckBox(&page);
        on->move(0, 40);
        on->setChecked(true);
        page.resize(100, 100);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        QStyleOptionButton option;
        option.initFrom(off);
        const QPoint middle = off->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, off).center();
        const QColor offColour = pixelOf(*off, middle);
        const QColor onColour = pixelOf(*on, middle);
        EXPECT_GT(distance(offColour, onColour), 200)
            << offColour.name().toStdString() << " " << onColour.name().toStdString();
        EXPECT_GE(contrast(offColour, onColour), 3.0)
            << offColour.name().toStdString() << " " << onColour.name().toStdString();
        // And the empty box stands out from the ground it sits on.
        EXPECT_GT(distance(pixelOf(*off, QPoint(middle.x(), 0)), QColor(ground)) + distance(offColour, QColor(ground)),
                  100);
    }
}

// A chosen option of a group of option buttons, as both assessment formats
// and the report pickers show them: its face stands at 3:1 or more against an
// unchosen neighbour and against the page's dark ground, its text at 4.5:1 on it.
TEST_F(StyleAppliedTest, ChosenOptionStandsApartFromItsNeighboursAndItsTextReads) {
    const QColor darkGround("#111111");
    QWidget page;
    page.setObjectName("page");
    page.setStyleSheet(QStringLiteral("QWidget#page { background-color: %1; }").arg(darkGround.name()));
    auto* row = new QHBoxLayout(&page);
    auto* unchosen = new QPushButton(QStringLiteral("Full ROM"), &page);
    auto* chosen = new QPushButton(QStringLiteral("Limited ROM"), &page);
    for (QPushButton* option : {unchosen, chosen}) {
        option->setCheckable(true);
        row->addWidget(option);
    }
    chosen->setChecked(true);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    // The face beside the text, clear of the border and the rounded corners.
    const auto face = [](QPushButton& option) { return pixelOf(option, QPoint(6, option.height() / 2)); };
    const QColor chosenFace = face(*chosen);
    const QColor unchosenFace = face(*unchosen);
    EXPECT_GE(contrast(chosenFace, unchosenFace), 3.0)
        << chosenFace.name().toStdString() << " beside " << unchosenFace.name().toStdString();
    EXPECT_GE(contrast(chosenFace, darkGround), 3.0) << chosenFace.name().toStdString();

    const QFontMetrics metrics(chosen->font());
    const QSize text = metrics.size(Qt::TextSingleLine, chosen->text());
    const QRect textArea(QPoint((chosen->width() - text.width()) / 2, (chosen->height() - text.height()) / 2), text);
    EXPECT_GE(strongestContrast(chosen->grab().toImage(), textArea, chosenFace), 4.5);
}

// Every kind of control shows where the focus is, on the pages' dark ground:
// a frame's worth of its pixels turns to a colour at 3:1 or more against what
// they showed without the focus.
TEST_F(StyleAppliedTest, EveryControlShowsTheFocusAtThreeToOne) {
    UserClient ann;
    ann.firstName = QStringLiteral("Ann");
    ann.lastName = QStringLiteral("Smith");
    // Empty: a text the focus selects would show it without any frame.
    const auto field = [](QWidget& page) { return new QLineEdit(&page); };
    const auto record = [&ann](QWidget& page, bool chosen) {
        auto* column = new ButtonSelectionWidget(QStringLiteral("Client"), &page, true);
        column->clearButtons();
        auto* button = new UserClientButton(&ann, false);
        column->insertButton(button);
        button->setChecked(chosen);
        return button;
    };
    const struct {
        const char* control;
        std::function<QWidget*(QWidget& page)> make;
    } cases[] = {
        {"home's search box",
         [](QWidget& page) {
             auto* search = new QLineEdit(&page);
             search->setObjectName(QStringLiteral("searchBox"));
             return search;
         }},
        {"a column's New button",
         [](QWidget& page) {
             auto* column = new ButtonSelectionWidget(QStringLiteral("Bike Frame"), &page, true);
             column->clearButtons();  // puts the New button at the top of the column
             return column->newButton();
         }},
        {"a record button of a column", [&record](QWidget& page) { return record(page, false); }},
        {"the chosen record of a column", [&record](QWidget& page) { return record(page, true); }},
        {"New Client", [](QWidget& page) { return (new ClientColumn(&page))->newButton(); }},
        {"the client list",
         [&ann](QWidget& page) {
             auto* column = new ClientColumn(&page);
             column->setClients({&ann});
             column->setMinimumHeight(250);
             return column->listView();
         }},
        {"a plain button", [](QWidget& page) { return new QPushButton(QStringLiteral("Save"), &page); }},
        {"an option button",
         [](QWidget& page) {
             auto* option = new QPushButton(QStringLiteral("Full ROM"), &page);
             option->setCheckable(true);
             return option;
         }},
        {"a text field", field},
        {"a list box",
         [](QWidget& page) {
             auto* list = new QComboBox(&page);
             list->addItems({QStringLiteral("Road"), QStringLiteral("Track")});
             return list;
         }},
        {"a number box", [](QWidget& page) { return new QSpinBox(&page); }},
        {"a slider", [](QWidget& page) { return new QSlider(Qt::Horizontal, &page); }},
        {"a check box", [](QWidget& page) { return new QCheckBox(QStringLiteral("Show ranges"), &page); }},
        {"a text box", [](QWidget& page) { return new QTextEdit(QStringLiteral("Notes"), &page); }},
    };
    for (const auto& c : cases) {
        QWidget page;
        page.setObjectName("page");
        page.setStyleSheet(QStringLiteral("QWidget#page { background-color: #111111; }"));
        auto* column = new QVBoxLayout(&page);
        QWidget* control = c.make(page);
        QWidget* shown = control;
        while (shown->parentWidget() != &page) shown = shown->parentWidget();
        column->addWidget(shown);
        QLineEdit* elsewhere = field(page);
        column->addWidget(elsewhere);
        page.resize(320, 420);
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
        const FocusChange change = focusChange(*control, *elsewhere);
        EXPECT_GE(change.strong, change.halfFrame)
            << c.control << ": " << change.changed << " pixels change, " << change.strong
            << " at 3:1, the strongest at " << change.strongest;
    }
}

}  // namespace
}  // namespace quarn::test
