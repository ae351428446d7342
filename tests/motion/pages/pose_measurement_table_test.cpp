/*
 * Tests for the pose measurement table. They cover which rows show for the fitter's selected
 * group, the range text under each frame class, how a value cell is coloured against its range,
 * the difference column, and loaded columns surviving profile changes. The fixture points the
 * global current operator and active session at its own fitter and session, which is where the
 * table takes its flags, groups and frame class from. makeTable builds the table in the page's
 * order. Synthetic rides with different thigh values fill the three value columns.
 */
#include "motion/pages/pose_measurement_table.h"

#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"
#include "motion/cyclist_measurement_container.h"
#include "motion/motion.h"
#include "motion/pages/pose_measurement_widget.h"
#include "tests/motion/synthetic_ride.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalSpy>

#include <memory>
#include <set>
#include <vector>

namespace quarn {
namespace {

// A value cell split into its colour and its text; colour "none" for a cell
// without markup.
struct Cell {
    // The colour word from the markup, or "none" when there is no markup.
    QString colour;
    // The text inside the font tag, or the whole label text when there is no markup.
    QString text;
};

// Splits a label's text with an anchored pattern. For example, "<font color='red'>21</font>" gives
// {"red", "21"}, while plain "-" gives {"none", "-"}.
Cell cellOf(const QLabel* label) {
    // Static, so the pattern is compiled once for every call.
    static const QRegularExpression markup(QStringLiteral("^<font color='(\\w+)'>(.*)</font>$"));
    const QRegularExpressionMatch m = markup.match(label->text());
    if (!m.hasMatch()) return {QStringLiteral("none"), label->text()};
    return {m.captured(1), m.captured(2)};
}

// A capture as the capture controller leaves it: its side already found.
std::unique_ptr<Motion> ride(double thigh) {
    // A 6-second synthetic ride. Only the thigh value changes between calls, which is what makes
    // two columns differ.
    test::RideConstruction c;
    c.seconds = 6.0;
    c.thigh = thigh;
    auto motion = test::syntheticRide(c);
    test::detectSide(*motion);
    return motion;
}

// A signed-in fitter, a road frame under the active session, and the table in a
// small host page with its scroll area and group box.
class PoseMeasurementTableTest : public test::IsolatedTest {
protected:
    // Frame class 0 is the default the range tests start from. The combo sits at row 0 and the
    // scroll area at row 2, leaving row 1 for the header grid that makeTable adds.
    void SetUp() override {
        IsolatedTest::SetUp();
        frame.setFrameClass(0);
        GlobalData::instance()->currentOperator = &fitter;
        GlobalData::instance()->activeSession = &session;
        area = new QScrollArea(&host);
        combo = new QComboBox(&host);
        grid = new QGridLayout(&host);
        grid->addWidget(combo, 0, 0);
        grid->addWidget(area, 2, 0);
    }

    // The table goes first, while the globals still point at this fixture's members. The globals
    // are then cleared so no later test reaches them.
    void TearDown() override {
        table.reset();
        GlobalData::instance()->currentOperator = nullptr;
        GlobalData::instance()->activeSession = nullptr;
        IsolatedTest::TearDown();
    }

    // Builds the table as the page does.
    void makeTable() {
        // The table works on the fixture's scroll area and combo. Flags and groups must be set on
        // the fitter before this call, since the build reads them.
        table = std::make_unique<PoseMeasurementTable>(area, combo);
        grid->addLayout(table->headerGrid(), 1, 0);
        // The build, then the layout, then the combo fill, in that order.
        table->buildMeasurementTable();
        table->layoutMeasurementTable();
        table->fillMeasurementGroupCombo();
    }

    // Groups must be added before makeTable, because the combo is filled from the fitter's groups
    // only then.
    void addGroup(const QString& title, std::initializer_list<int> codes) {
        auto group = std::make_unique<MeasurementGroup>(title);
        for (int code : codes) group->addMeasurement(code);
        fitter.addMeasurementGroup(std::move(group));
    }

    // Codes of the rows whose title shows, in table order.
    std::vector<int> shownCodes() const {
        std::vector<int> codes;
        for (const auto& row : table->rows()) {
            if (!row->titleLabel->isHidden()) codes.push_back(row->code);
        }
        return codes;
    }

    // Throws for a code with no row, which fails the test instead of returning a bad reference.
    const PoseMeasurementWidget& row(int code) const {
        for (const auto& r : table->rows()) {
            if (r->code == code) return *r;
        }
        throw std::runtime_error("no row");
    }

    // Every value cell of the table, row by row.
    QStringList allCells() const {
        QStringList cells;
        for (const auto& r : table->rows()) {
            for (int column = 1; column <= 3; ++column) cells << r->valueCell(column)->text();
        }
        return cells;
    }

    // The texts of the header grid's labels.
    QStringList headerTexts() const {
        QStringList texts;
        // Only label widgets count. Layout items that are not labels are skipped.
        for (int i = 0; i < table->headerGrid()->count(); ++i) {
            if (auto* label = qobject_cast<QLabel*>(table->headerGrid()->itemAt(i)->widget())) texts << label->text();
        }
        return texts;
    }

    UserOperator fitter;
    UserClient client;
    // The frame takes the client's address and the session takes the frame's. Members are built in
    // declaration order, so both exist by then.
    BikeFrame frame{&client};
    Session session{&frame, &client};
    // The host is the parent of the scroll area, the combo and the grid.
    QWidget host;
    QScrollArea* area;
    QComboBox* combo;
    QGridLayout* grid;
    std::unique_ptr<PoseMeasurementTable> table;
};

// With no groups the combo stays empty and all 34 catalogue rows show, in catalogue order, under
// six header labels.
TEST_F(PoseMeasurementTableTest, WithoutGroupsEveryMeasurementShows) {
    makeTable();
    EXPECT_EQ(combo->count(), 0);
    CyclistMeasurementContainer catalogue;
    std::vector<int> expected;
    for (const SessionMeasurement& m : catalogue.measurements()) expected.push_back(m.id);
    EXPECT_EQ(expected.size(), 34u);
    EXPECT_EQ(shownCodes(), expected);
    EXPECT_EQ(headerTexts(), (QStringList{QStringLiteral("Measurement Title"), QStringLiteral("1"), QStringLiteral("2"),
                                          QStringLiteral("3"), QStringLiteral("Units"), QStringLiteral("Range")}));
}

TEST_F(PoseMeasurementTableTest, AGroupShowsTheRowsItCanMatch) {
    // 99999 has no row, so the Knee group shows only 32341 and 13023.
    addGroup(QStringLiteral("Knee"), {32341, 99999, 13023});
    addGroup(QStringLiteral("Hip"), {14023});
    makeTable();
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentText(), QStringLiteral("Knee"));
    EXPECT_EQ(shownCodes(), (std::vector<int>{32341, 13023}));  // catalogue order
    EXPECT_FALSE(row(32341).rangeLabel->isHidden());
    EXPECT_FALSE(row(32341).valueCell(2)->isHidden());

    // Choosing Hip shows only 14023 and hides Knee's row, its value cells included.
    combo->setCurrentIndex(1);
    EXPECT_EQ(shownCodes(), std::vector<int>{14023});
    EXPECT_TRUE(row(32341).valueCell(3)->isHidden());
}

struct ColourCase {
    const char* text;
    bool hasRange;
    double low, high;
    const char* colour;
};

// A value is white when it is "-", when there is no range, or when the high bound is unset.
// Otherwise it is limegreen inside the range with both bounds included, and red outside it. For
// example, with bounds 10 to 20, the values 10 and 20 are limegreen and 21 is red.
TEST(PoseValueCell, ColoursByTheRangeBoundsIncluded) {
    const ColourCase cases[] = {
        {"-", true, 10, 20, "white"},      {"15", false, 10, 20, "white"},    {"15", true, 10, KZ::unsetValue, "white"},
        {"10", true, 10, 20, "limegreen"}, {"20", true, 10, 20, "limegreen"}, {"15", true, 10, 20, "limegreen"},
        {"9", true, 10, 20, "red"},        {"21", true, 10, 20, "red"},       {"-4", true, -3, 3, "red"},
        {"-3", true, -3, 3, "limegreen"},
    };
    for (const ColourCase& c : cases) {
        const CyclistMeasurementRange range{1, c.low, c.high};
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(PoseMeasurementTable::valueCellText(text, c.hasRange ? &range : nullptr),
                  QStringLiteral("<font color='%1'>%2</font>").arg(QLatin1String(c.colour), text))
            << c.text << " in " << c.low << " to " << c.high;
    }
}

TEST_F(PoseMeasurementTableTest, RangeTextsFollowTheActiveFrameClass) {
    struct Case {
        BikeFrame* frame;
        int frameClass;
        int code;
        const char* range;
    };
    const Case cases[] = {
        {&frame, 0, 32341, "110 to 115"},  // flexed-knee presentation
        {&frame, 0, 21318, "-10 to 10"},  {&frame, 1, 21318, "50 to 120"}, {&frame, 0, 33451, "N/A"},
        {&frame, 0, 14023, "N/A"},        {nullptr, 0, 32341, "N/A"},  // a session without a frame
    };
    for (const Case& c : cases) {
        frame.setFrameClass(c.frameClass);
        // Each case puts in a session of its own, with or without the frame. The table is rebuilt
        // for each case and reset before the session goes out of scope.
        Session active(c.frame, &client);
        GlobalData::instance()->activeSession = &active;
        makeTable();
        EXPECT_EQ(row(c.code).rangeLabel->text(), QString::fromLatin1(c.range)) << c.code << " class " << c.frameClass;
        table.reset();
    }
}

// With ranges off, the Range header and every range label disappear and every live value is white.
// More than 20 rows must hold a number, so the colour check is not met by "-" cells alone.
TEST_F(PoseMeasurementTableTest, WithRangesOffNothingOfThemShowsAndEveryValueIsWhite) {
    fitter.displayQuarnRanges = false;
    fitter.displayDiffColumn = false;
    makeTable();
    EXPECT_FALSE(headerTexts().contains(QStringLiteral("Range")));
    auto live = ride(0.42);
    table->analyzeThirdColumn(*live);
    int numbers = 0;
    for (const auto& r : table->rows()) {
        EXPECT_TRUE(r->rangeLabel->isHidden()) << r->code;
        const Cell cell = cellOf(r->valueCell(3));
        EXPECT_EQ(cell.colour, QStringLiteral("white")) << r->code;
        if (cell.text != QStringLiteral("-")) ++numbers;
    }
    EXPECT_GT(numbers, 20);
}

// Cells showing "-" or ranged "N/A" must stay white, and at least one cell must be coloured. The
// knee tilt signal fires once with bounds -3 and 3. The table analyses its own copy of the live
// motion.
TEST_F(PoseMeasurementTableTest, LiveValuesAreColouredByTheirRanges) {
    makeTable();
    QSignalSpy tilt(table.get(), &PoseMeasurementTable::sigKneeTilt);
    auto live = ride(0.42);
    table->analyzeThirdColumn(*live);
    std::set<QString> colours;
    for (const auto& r : table->rows()) {
        const Cell cell = cellOf(r->valueCell(3));
        if (cell.text == QStringLiteral("-") || r->rangeLabel->text() == QStringLiteral("N/A")) {
            EXPECT_EQ(cell.colour, QStringLiteral("white")) << r->code;
        }
        colours.insert(cell.colour);
    }
    EXPECT_TRUE(colours.count(QStringLiteral("limegreen")) || colours.count(QStringLiteral("red")));
    ASSERT_EQ(tilt.size(), 1);
    EXPECT_EQ(tilt[0][1].toDouble(), -3.0);
    EXPECT_EQ(tilt[0][2].toDouble(), 3.0);
    ASSERT_NE(table->analysedCopy(), nullptr);
    EXPECT_NE(table->analysedCopy(), live.get());
}

TEST_F(PoseMeasurementTableTest, TheDifferenceColumnIsLiveLessColumnOne) {
    fitter.displayDiffColumn = true;
    makeTable();
    auto live = ride(0.44);
    table->analyzeThirdColumn(*live);
    // With only the live column loaded, the difference column shows "-" in every row.
    for (const auto& r : table->rows()) EXPECT_EQ(r->columnTwoLabel->text(), QStringLiteral("-")) << r->code;

    table->loadFirstColumn(ride(0.42));
    table->analyzeFirstColumn();
    int differences = 0;
    for (const auto& r : table->rows()) {
        const QString t1 = cellOf(r->columnOneLabel).text;
        const QString t3 = cellOf(r->columnThreeLabel).text;
        const QString t2 = r->columnTwoLabel->text();
        if (t1 == QStringLiteral("-") || t3 == QStringLiteral("-")) {
            EXPECT_EQ(t2, QStringLiteral("-")) << r->code;
            continue;
        }
        // Column three less column one, formatted to 6 significant digits. For example, 112 and
        // 110 give "2". The rides differ in thigh value, so at least one difference is non-zero.
        EXPECT_EQ(t2, QString::number(t3.toDouble() - t1.toDouble(), 'g', 6)) << r->code;
        if (t2 != QStringLiteral("0")) ++differences;
    }
    EXPECT_GT(differences, 0);
}

TEST_F(PoseMeasurementTableTest, ProfileChangesLeaveLoadedColumnsAsTheyWere) {
    fitter.displayDiffColumn = false;
    makeTable();
    QSignalSpy tilt(table.get(), &PoseMeasurementTable::sigKneeTilt);
    table->loadFirstColumn(ride(0.41));
    table->loadSecondColumn(ride(0.43));
    auto live = ride(0.42);
    const int liveFrames = live->frameCount();
    table->analyzeFirstColumn();
    table->analyzeSecondColumn();
    table->analyzeThirdColumn(*live);
    const QStringList first = allCells();
    // Over 30 of the cells must be coloured, so an unchanged table is not just a blank one.
    EXPECT_GT(first.filter(QStringLiteral("limegreen")).size() + first.filter(QStringLiteral("red")).size(), 30);

    // Five profile changes leave every cell as it was and add no frames to the live motion. The
    // tilt signal counts six across the analyses and the changes.
    for (int i = 0; i < 5; ++i) {
        table->applyProfileChange(*live);
        EXPECT_EQ(allCells(), first) << "change " << i + 1;
    }
    EXPECT_EQ(live->frameCount(), liveFrames);
    EXPECT_EQ(tilt.size(), 6);
}

TEST_F(PoseMeasurementTableTest, AFlexedKneeSwitchMovesValueAndBoundsTogether) {
    addGroup(QStringLiteral("Knee"), {32341});
    makeTable();
    auto live = ride(0.42);
    table->analyzeThirdColumn(*live);
    const Cell flexed = cellOf(row(32341).columnThreeLabel);
    EXPECT_EQ(row(32341).rangeLabel->text(), QStringLiteral("110 to 115"));

    fitter.useFlexedKneeAngle = false;
    table->applyProfileChange(*live);
    const Cell included = cellOf(row(32341).columnThreeLabel);
    // Going from flexed to included, the bounds become 180 less the old ones: 110 to 115 becomes
    // 65 to 70. The value becomes 180 less the flexed one, so 112 would become 68.
    EXPECT_EQ(row(32341).rangeLabel->text(), QStringLiteral("65 to 70"));
    EXPECT_EQ(included.text.toInt(), 180 - flexed.text.toInt());
    EXPECT_EQ(shownCodes(), std::vector<int>{32341});

    // Switching the ranges off rebuilds the table: the group still decides the rows.
    fitter.displayQuarnRanges = false;
    table->applyProfileChange(*live);
    EXPECT_EQ(shownCodes(), std::vector<int>{32341});
    EXPECT_TRUE(row(32341).rangeLabel->isHidden());
    EXPECT_EQ(cellOf(row(32341).columnThreeLabel).colour, QStringLiteral("white"));
}

}  // namespace
}  // namespace quarn
