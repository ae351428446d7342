// The pages at the front of the assessment: the interview about injuries and
// riding, the sit-bone width and the forefoot angle of the kneeling rider.

#include "assessment/page_descriptions.h"

namespace quarn {

namespace {

PageDescription makeInjuryHistory() {
    // These are parallel lists: keys[i] and labels[i] name page value i and row i of the Notes
    // panel, so an entry added to one must go into the other at the same place.
    const QStringList keys = {"neck",  "shoulders", "midBack", "lowBack", "LLD",       "hips",
                              "knees", "ankles",    "feet",    "orthotics", "hands", "misc"};
    const QStringList labels = {"Neck",  "Shoulders", "Mid-back", "Low-back",  "LLD",   "Hips",
                                "Knees", "Ankles",    "Feet",     "Orthotics", "Hands", "Misc"};
    // Positions of "orthotics" and "hands" in the two lists, used only for the code swap below.
    enum { Orthotics = 9, Hands = 10 };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkInjuryHistory");
    page.title = QStringLiteral("Injury History");
    page.key = QStringLiteral("injuryHistory");
    // 81000 is the code of row 0, Neck.
    page.firstRoutedCode = 81000;
    FormPanel picture;
    picture.cells = {FormCell::picture(0, 0, 0)};
    FormPanel notes;
    notes.title = QStringLiteral("Notes");
    notes.column = 1;
    // The Notes panel sits in column 1, right of the picture, and is held to 600 wide.
    notes.maximumWidth = 600;
    // Each row i holds the label at column 0 and the text field for value i at column 2.
    for (int i = 0; i < keys.size(); ++i) {
        page.values.push_back(PageValue::text(keys[i], labels[i]));
        notes.cells.push_back(FormCell::label(labels[i], i, 0));
        notes.cells.push_back(FormCell::field(i, i, 2));
        // The report codes follow the page's rows, except that "Hands" comes
        // before "Orthotics".
        const int code = 81000 + (i == Orthotics ? Hands : i == Hands ? Orthotics : i);
        // So Orthotics, row 9, gets 81010 and Hands, row 10, gets 81009. Every other row keeps
        // 81000 + i, for example Misc at 81011.
        page.codes.emplace_back(code, i);
    }
    PagePicture injuries = PagePicture::framed(QStringLiteral("InjuryHistory1.jpg"), QStringLiteral("No Tooltip"));
    injuries.minimumSize = QSize(0, 0);  // the picture gives way to the twelve fields
    page.pictures = {injuries};
    page.helpName = QStringLiteral("AssessmentHelpPelkInjuryHistory");
    page.help = {
        {QStringLiteral("HOW"),
         {QStringLiteral("Ask the rider whether there is a history of particular injuries."),
          QStringLiteral("Ask about sports injuries from childhood, adolescence and adult life."),
          QStringLiteral("Ask about traumatic injuries as well: motor-vehicle accidents and accidents in sport and "
                         "on the bike.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The interview points to the areas that need attention in the flexibility tests, and "
                         "foresees limits that will affect the saddle position, the handlebar drop and the stance "
                         "width."),
          QStringLiteral("It is also a quick scan of the ailments a neutral fit can help with. Tarvel fitters are "
                         "not doctors, and a fit cannot cure everything.")}},
    };
    page.form.size = QSize(1000, 640);
    page.form.panels = {picture, notes};
    // The picture and notes columns take equal shares of the extra width.
    page.form.columnStretch = {1, 1};
    return page;
}

PageDescription makeExperience() {
    // Positions in page.values, in the order built below; codes and form rows refer to values by
    // these numbers.
    enum { RidingStyle, Hours, Background, Discomfort, Goals, Occupation, OtherActivities, Notes };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkExperience");
    page.title = QStringLiteral("Experience");
    page.key = QStringLiteral("experience");
    // 81012 is Cycling Background's code, the first in the report order.
    page.firstRoutedCode = 81012;
    page.values = {
        PageValue::choice(QStringLiteral("ridingStyle"), {QStringLiteral("Casual"), QStringLiteral("Serious"),
                                                          QStringLiteral("Competitive"), QStringLiteral("Pro")}),
        PageValue::choice(QStringLiteral("hoursPerWeek"), {QStringLiteral("0-5"), QStringLiteral("5-10"),
                                                           QStringLiteral("10-15"), QStringLiteral("15+")}),
        PageValue::text(QStringLiteral("cyclingBackground"), QStringLiteral("Cycling Background")),
        PageValue::text(QStringLiteral("cyclingDiscomfort"), QStringLiteral("Cycling Discomfort")),
        PageValue::text(QStringLiteral("goals"), QStringLiteral("Goals")),
        PageValue::text(QStringLiteral("occupation"), QStringLiteral("Occupation")),
        PageValue::text(QStringLiteral("otherActivities"), QStringLiteral("Other Activities")),
        PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes")),
    };
    // The codes follow the middle panel's row order, Background first, not the order of
    // page.values.
    page.codes = {{81012, Background}, {81013, RidingStyle},     {81014, Hours},      {81015, OtherActivities},
                  {81016, Goals},      {81017, Discomfort},      {81018, Occupation}, {81019, Notes}};
    page.pictures = {PagePicture(QStringLiteral("Experience1.jpg")), PagePicture(QStringLiteral("Experience2.jpg"))};
    page.crops = {{PictureCrop::Kind::TopLeft, 0, 1}};
    page.helpName = QStringLiteral("AssessmentHelpPelkExperience");
    page.help = {
        {QStringLiteral("HOW"),
         {QStringLiteral("Ask the rider about the level of riding and the years of experience on the bike.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The questions bring out what the rider expects and how the bike is used. Novices take "
                         "suggestions readily, while experienced riders and racers often hold firm views of their "
                         "position, which the fitter has to keep an open mind about. The planned use, cross-country "
                         "racing or trail riding, short criteriums or touring for days on end, changes the position "
                         "even for the same rider.")}},
    };

    page.form.size = QSize(1100, 640);
    FormPanel left;
    // Both side pictures span the two rows. right copies that span and moves to column 2 with
    // picture 1.
    left.rowSpan = 2;
    left.cells = {FormCell::picture(0, 0, 0)};
    FormPanel right = left;
    right.column = 2;
    right.cells = {FormCell::picture(1, 0, 0)};
    FormPanel middle;
    middle.title = QStringLiteral("Notes and Evaluation");
    middle.column = 1;
    middle.rowSpan = 2;
    // This is the display order of the middle panel, the same order as the codes above, with one
    // row per value.
    const std::pair<QString, int> rows[] = {
        {QStringLiteral("Cycling Background"), Background}, {QStringLiteral("Riding Style"), RidingStyle},
        {QStringLiteral("Hours per Week"), Hours},          {QStringLiteral("Other Activities"), OtherActivities},
        {QStringLiteral("Goals"), Goals},                   {QStringLiteral("Cycling Discomfort"), Discomfort},
        {QStringLiteral("Occupation"), Occupation},         {QStringLiteral("Notes"), Notes},
    };
    int row = 0;
    for (const auto& [label, value] : rows) {
        middle.cells.push_back(FormCell::label(label, row, 0));
        // Only the two choice values get an option row; every other value is a text field. A value
        // turned into a choice would have to be added to this test.
        middle.cells.push_back(value == RidingStyle || value == Hours ? FormCell::optionRow(value, row, 1)
                                                                      : FormCell::field(value, row, 1, 4));
        ++row;
    }
    page.form.panels = {left, middle, right};
    // Extra width goes to the two picture columns and none to the form between them.
    page.form.columnStretch = {5, 0, 5};
    return page;
}

PageDescription makeIschialTuberosity() {
    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkIschialTuberosity");
    page.title = QStringLiteral("Ischial Tuberosity");
    page.key = QStringLiteral("ischialTuberosity");
    page.firstRoutedCode = 81200;
    // The page's only value, so it is index 0 in codes and in the field cell below.
    PageValue width = PageValue::text(QStringLiteral("ischialTuberosity"), QStringLiteral("Ischial Tuberosity Measurement"));
    width.maximum = 999;  // millimetres, three digits at most
    width.modifiedWhenFinished = true;
    page.values = {width};
    page.codes = {{81200, 0}};
    page.unknownCodes = UnknownCodes::Empty;
    page.pictures = {
        PagePicture::framed(QStringLiteral("IschialTuberosityMeasurement1.jpg"),
                            QStringLiteral("Have your rider sit on the measurement tool with their back upright and "
                                           "the knees slightly raised. The knee-to-back angle should be "
                                           "approximately 70 degrees.")),
        PagePicture::framed(QStringLiteral("IschialTuberosityMeasurement2.jpg"),
                            QStringLiteral("Find the center point of each sit bone compression. Then measure the "
                                           "distance between them.")),
        PagePicture::framed(QStringLiteral("IschialTuberosityMeasurement3.jpg"),
                            QStringLiteral("Refer to the instructions on the back side of the Tarvel Saddle Measuring "
                                           "Device to determine the appropriate width saddle.")),
    };
    // Unlike the injury picture, whose minimum is lifted, each of these three keeps at least 100
    // by 100.
    for (PagePicture& picture : page.pictures) picture.minimumSize = QSize(100, 100);
    page.crops = {{PictureCrop::Kind::Centred, 1, 0}};
    page.helpName = QStringLiteral("AssessmentHelpPelkIschialTuberosity");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Put the Tarvel saddle fit system on the edge of a hard, level surface."),
             QStringLiteral("Seat the rider on it upright with the knees slightly raised, at a knee-to-back angle of "
                            "about 70 degrees."),
             QStringLiteral("Support the feet if needed; the rider may pull down on the edges of the seat for a "
                            "clearer impression of the sit bones."),
             QStringLiteral("Find the centre of each sit-bone impression, measure the distance between them and "
                            "choose the saddle width from the instructions on the back of the Tarvel saddle "
                            "measuring device."),
         })},
        {QStringLiteral("THINGS TO LOOK FOR"),
         {QStringLiteral("The chamois of cycling shorts can blur the impression, so measure before the rider "
                         "changes into them.")}},
        {QStringLiteral("NEW SADDLE?"),
         {QStringLiteral("Do not push a new saddle this early. Record the width and come back to it once the "
                         "effect of the present saddle on the position has been seen.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The width of the saddle affects the reach, how the glutes are recruited, the alignment of "
                         "hip, knee and foot, blood flow and nerves. A rider whose sit bones are not supported "
                         "slides fore or aft, keeps shifting, or sits twisted on one sit bone.")}},
    };

    page.form.size = QSize(1100, 600);
    FormPanel measurement;
    measurement.boxed = false;
    measurement.rowSpan = 3;
    measurement.columnSpan = 2;
    // Pictures 0 and 1 share row 0 at columns 0 and 2. Row 1 holds the right-aligned label, the
    // field for value 0 at column 1 and the mm unit at column 3, across four equal columns.
    measurement.cells = {FormCell::picture(0, 0, 0, 1, 2), FormCell::picture(1, 0, 2, 1, 2),
                         FormCell::label(QStringLiteral("Ischial Tuberosity Measurement"), 1, 0, Qt::AlignRight | Qt::AlignVCenter),
                         FormCell::field(0, 1, 1, 2), FormCell::label(QStringLiteral("mm"), 1, 3)};
    measurement.rowStretch = {1};
    measurement.columnStretch = {1, 1, 1, 1};
    FormPanel saddles;
    saddles.boxed = false;
    // The saddle picture stands in column 2, to the right of the two columns the measurement panel
    // spans.
    saddles.column = 2;
    saddles.rowSpan = 3;
    saddles.cells = {FormCell::picture(2, 0, 0)};
    page.form.panels = {measurement, saddles};
    return page;
}

PageDescription makeKneelingForefoot() {
    // Positions in page.values, in the order listed below.
    enum { LeftEval, LeftSeverity, RightEval, RightSeverity, Notes };
    // Positions in page.pictures: three step pictures, then varus, neutral and valgus for the left
    // foot, then the same three for the right.
    enum { Steps1, Steps2, Steps3, LeftVarus, LeftNeutral, LeftValgus, RightVarus, RightNeutral, RightValgus };
    // "Neutral" here is the text the neutralLinks below look for.
    const QStringList evaluation = {QStringLiteral("Varus"), QStringLiteral("Neutral"), QStringLiteral("Valgus")};
    const QStringList steps = {
        QStringLiteral("Best done on bare feet: have the rider kneel on the exam table or a bench with the knees "
                       "comfortably apart and the feet over the edge."),
        QStringLiteral("Look straight down over each foot and find heel level with firm thumb pressure, as if the "
                       "rider were standing."),
        QStringLiteral("Compare the angle across the first to fifth metatarsophalangeal joints with the heel: varus "
                       "(the most common), valgus (rare) or neutral (flat)."),
        QStringLiteral("Press the heel pad of the forefoot measuring device against the level heel and tilt the "
                       "tool across the toe joints to measure the angulation."),
        QStringLiteral("Note varus, neutral or valgus, the amount, and any difference between left and right."),
    };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkKneelingForefoot");
    page.title = QStringLiteral("Kneeling Forefoot Angulation");
    page.key = QStringLiteral("kneelingForefoot");
    page.firstRoutedCode = 81020;
    page.values = {PageValue::choice(QStringLiteral("leftEval"), evaluation),
                   PageValue::choice(QStringLiteral("leftSeverity"), severityOptions()),
                   PageValue::choice(QStringLiteral("rightEval"), evaluation),
                   PageValue::choice(QStringLiteral("rightSeverity"), severityOptions()),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    page.neutralLinks = {{LeftEval, QStringLiteral("Neutral"), LeftSeverity},
                         {RightEval, QStringLiteral("Neutral"), RightSeverity}};
    // Each side's code carries both its evaluation and its severity, and notes come last at 81022.
    page.codes = {{81020, LeftEval, LeftSeverity}, {81021, RightEval, RightSeverity}, {81022, Notes}};
    // The first and last step pictures repeat the help's steps, so the two
    // cannot tell different stories.
    page.pictures = {
        PagePicture(QStringLiteral("KneelingForefoot1.jpg"), TipFrame::Framed, numberedSteps(steps).mid(0, 3)),
        PagePicture(QStringLiteral("KneelingForefoot2.jpg"), TipFrame::Plain, {QStringLiteral("No Tooltip")}),
        PagePicture(QStringLiteral("KneelingForefoot3.jpg"), TipFrame::Framed, {steps[3]}),
        PagePicture(QStringLiteral("LeftVarusForefoot.jpg")),
        PagePicture(QStringLiteral("LeftNeutralForefoot.jpg")),
        PagePicture(QStringLiteral("LeftValgusForefoot.jpg")),
        PagePicture(QStringLiteral("RightVarusForefoot.jpg")),
        PagePicture(QStringLiteral("RightNeutralForefoot.jpg")),
        PagePicture(QStringLiteral("RightValgusForefoot.jpg")),
    };
    // The left and right neutral and valgus pictures each get a centred crop entry naming
    // LeftVarus as the third field; LeftVarus and RightVarus get none.
    for (const int picture : {LeftNeutral, LeftValgus, RightNeutral, RightValgus})
        page.crops.push_back({PictureCrop::Kind::Centred, picture, LeftVarus});
    page.helpName = QStringLiteral("AssessmentHelpPelkKneelingForefoot");
    page.help = {
        {QStringLiteral("HOW"), numberedSteps(steps)},
        {QStringLiteral("THINGS TO LOOK FOR"),
         {QStringLiteral("Compare the forefoot with the heel and the lower foot, so that the lower legs or the ankles "
                         "do not exaggerate the angle.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The finding shows what kind of forefoot wedge, if any, each shoe needs; left and right "
                         "often differ and change how the knee tracks. No number of wedges follows from it, and the "
                         "alignment must still be checked on the bike, but the type is fixed: never valgus wedges "
                         "for a varus forefoot.")}},
    };

    page.form.size = QSize(1150, 700);
    FormPanel stepsPanel;
    stepsPanel.title = QStringLiteral("Steps");
    stepsPanel.columnSpan = 7;
    // Step pictures sit at columns 0, 2 and 4, with 25-wide spacers between them.
    stepsPanel.cells = {FormCell::picture(Steps1, 0, 0), FormCell::spacerCell(QSize(25, 20), 0, 1),
                        FormCell::picture(Steps2, 0, 2), FormCell::spacerCell(QSize(25, 20), 0, 3),
                        FormCell::picture(Steps3, 0, 4)};
    FormPanel left;
    left.title = QStringLiteral("Left Forefoot");
    left.row = 1;
    // The left foot panel spans columns 0 to 2 of row 1: three pictures over the evaluation and
    // severity rows.
    left.columnSpan = 3;
    left.cells = {FormCell::picture(LeftVarus, 0, 0),  FormCell::picture(LeftNeutral, 0, 1),
                  FormCell::picture(LeftValgus, 0, 2), FormCell::optionRow(LeftEval, 1, 0),
                  FormCell::optionRow(LeftSeverity, 2, 0)};
    left.rowStretch = {1};
    FormPanel gap;
    gap.boxed = false;
    gap.row = 1;
    gap.column = 3;
    // A 40-wide spacer in column 3 keeps the two feet apart.
    gap.cells = {FormCell::spacerCell(QSize(40, 20), 0, 0)};
    // right keeps left's row, column span and row stretch, and takes columns 4 to 6 with its own
    // cells.
    FormPanel right = left;
    right.title = QStringLiteral("Right Forefoot");
    right.column = 4;
    right.cells = {FormCell::picture(RightVarus, 0, 0),  FormCell::picture(RightNeutral, 0, 1),
                   FormCell::picture(RightValgus, 0, 2), FormCell::optionRow(RightEval, 1, 0),
                   FormCell::optionRow(RightSeverity, 2, 0)};
    // The notes row is given 7, the same count the steps panel spans, so it runs under both feet.
    page.form.panels = {stepsPanel, left, gap, right, FormPanel::notesRow(2, Notes, 7)};
    // Row 1, the two foot panels, gets stretch 2 against 1 for row 0, the steps.
    page.form.rowStretch = {1, 2};
    // Every column takes an equal share of extra width except the gap at index 3.
    page.form.columnStretch = {1, 1, 1, 0, 1, 1, 1};
    return page;
}

}  // namespace

// Built once on first use and shared afterwards, like the closing pages.
const PageDescription& injuryHistoryPage() {
    static const PageDescription page = makeInjuryHistory();
    return page;
}

// The same one-time construction as injuryHistoryPage.
const PageDescription& experiencePage() {
    static const PageDescription page = makeExperience();
    return page;
}

// The same one-time construction as injuryHistoryPage.
const PageDescription& ischialTuberosityPage() {
    static const PageDescription page = makeIschialTuberosity();
    return page;
}

// The same one-time construction as injuryHistoryPage.
const PageDescription& kneelingForefootPage() {
    static const PageDescription page = makeKneelingForefoot();
    return page;
}

}  // namespace quarn
