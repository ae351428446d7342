// The tests of the hips and legs with the rider on the table: hip and ankle
// flexion, the length of the legs and of their bones, and the two Thomas tests.

#include "assessment/page_descriptions.h"

namespace quarn {

namespace {

// The four tightness grades, in order from none to most, are shared by both Thomas test pages.
// Each side's choice there offers all four.
const QStringList kTightness = {QStringLiteral("Neutral"), QStringLiteral("Mild"), QStringLiteral("Moderate"),
                                QStringLiteral("Significant")};
// The three length answers are shared by the leg length page and by both bone segments on the
// tibial tuberosity page, so all three ask "which side is longer" the same way.
const QStringList kLength = {QStringLiteral("Left Longer"), QStringLiteral("Same"), QStringLiteral("Right Longer")};

// Builds a fresh two-option list on each call. The exact strings "Full ROM" and "Limited ROM" are
// repeated literally in the measurement and click rules below, so a change here must be made there
// too.
QStringList fullOrLimited() { return {QStringLiteral("Full ROM"), QStringLiteral("Limited ROM")}; }

// Places a titled group at a grid row and column with the given spans, which default to one cell
// each. It takes the cells by value and moves them in, so callers can pass a braced list directly.
FormPanel panel(const QString& title, int row, int column, std::vector<FormCell> cells, int rowSpan = 1,
                int columnSpan = 1) {
    FormPanel p;
    p.title = title;
    p.row = row;
    p.column = column;
    p.rowSpan = rowSpan;
    p.columnSpan = columnSpan;
    p.cells = std::move(cells);
    return p;
}

// Pictures side by side in one group, taking the group's spare height.
FormPanel pictureRow(const QString& title, std::initializer_list<int> pictures, int row, int column,
                     int rowSpan = 1, int columnSpan = 1) {
    // Each picture goes into row 0 at the next column. For example, {0, 1, 2} puts picture 0 in
    // column 0, picture 1 in column 1 and picture 2 in column 2; the numbers index the page's
    // pictures list, not grid positions.
    std::vector<FormCell> cells;
    int at = 0;
    for (int picture : pictures) cells.push_back(FormCell::picture(picture, 0, at++));
    FormPanel p = panel(title, row, column, std::move(cells), rowSpan, columnSpan);
    // Only row 0 exists here, so giving it stretch 1 lets the pictures absorb all extra height the
    // group receives.
    p.rowStretch = {1};
    return p;
}

PageDescription makeHipFlexion() {
    // These indices must follow the order of page.values below, because the loop, the measurement
    // rules, the codes and the form cells all address values by these positions.
    enum { LeftEval, RightEval, LeftMeasurement, RightMeasurement, Notes };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkHipFlexion");
    page.title = QStringLiteral("Hip Flexion");
    page.key = QStringLiteral("hipFlexion");
    // The first routed code equals the first entry of page.codes. This page's codes run 81108 to
    // 81112 without gaps.
    page.firstRoutedCode = 81108;
    page.values = {PageValue::choice(QStringLiteral("leftEval"), fullOrLimited()),
                   PageValue::choice(QStringLiteral("rightEval"), fullOrLimited()),
                   PageValue::text(QStringLiteral("leftMeasurement"), QStringLiteral("Left Hip Goniometer Measurement")),
                   PageValue::text(QStringLiteral("rightMeasurement"), QStringLiteral("Right Hip Goniometer Measurement")),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // Only the two goniometer fields get numeric bounds. An angle is accepted from 0 to 180
    // degrees, and the field is held to 100 wide so it sits compactly between its label and unit.
    for (int field : {LeftMeasurement, RightMeasurement}) {
        page.values[field].minimum = 0;
        page.values[field].maximum = 180;
        page.values[field].maximumWidth = 100;
    }
    // Each rule ties a measurement to its side's evaluation, with 100 as the threshold and the two
    // option strings. 100 is also the point below which the help text calls hip flexibility
    // limited. The strings are spelled exactly as in fullOrLimited().
    page.measurementRules = {
        {LeftMeasurement, LeftEval, 100, QStringLiteral("Limited ROM"), QStringLiteral("Full ROM")},
        {RightMeasurement, RightEval, 100, QStringLiteral("Limited ROM"), QStringLiteral("Full ROM")}};
    // The pictures are indexed 0 to 2 in this order. The "Steps" picture row shows them in that
    // same left-to-right order.
    page.pictures = {
        PagePicture::framed(QStringLiteral("HipFlexion1.jpg"),
                            QStringLiteral("Extend rider's leg in a straight leg raise and then ask them to bend their "
                                           "knee")),
        PagePicture::framed(QStringLiteral("HipFlexion2.jpg"),
                            QStringLiteral("Stop flexing the hip when you notice the other leg begin to lift off the "
                                           "table or a sudden increase in tension")),
        PagePicture::framed(QStringLiteral("HipFlexion3.jpg"), QStringLiteral("Correct goniometer technique")),
    };
    // Each code maps to exactly one value on this page, and the notes get their own code, 81112.
    page.codes = {{81108, LeftEval}, {81109, RightEval}, {81110, LeftMeasurement}, {81111, RightMeasurement},
                  {81112, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkHipFlexion");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("From a straight leg raise, have the rider bend the knee."),
             QStringLiteral("Grasp under the thigh just above the knee and keep flexing the hip."),
             QStringLiteral("Stop as soon as the other leg begins to lift off the table or the tension rises "
                            "suddenly."),
             QStringLiteral("Measure the angle formed by the horizontal torso, the greater trochanter and the lateral "
                            "femoral condyle."),
         })},
        {QStringLiteral("RANGES OF MOTION"),
         {QStringLiteral("The step measures the flexibility of the glutes. 110 degrees is average, less than 100 "
                         "degrees is a limited hip flexibility, and the anatomical limit lies at about 140 degrees, "
                         "where the femur stops against the pelvis.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The angle is the largest hip angle the rider can accommodate at the top of the pedal stroke "
                         "without making up for it with lumbar motion or rocking on the saddle. Below 100 degrees the "
                         "rider cannot close the hip angle enough to reach the drops and keep an effective stroke. "
                         "Saddle position, crank length and handlebar drop all depend on it.")}},
    };

    // The form is a three-row grid: pictures across both columns, then left and right hip side by
    // side, then notes.
    page.form.size = QSize(1100, 783);
    // The measurement row stands centred between two stretching columns.
    const auto hip = [](const QString& title, int column, int eval, int measurement) {
        // Inside each hip group, the option row sits in row 0 under the measurement field's
        // column. Row 1 reads label, field, "Degrees" from left to right, with the label
        // right-aligned against the field.
        FormPanel p = panel(title, 1, column,
                            {FormCell::optionRow(eval, 0, 1),
                             FormCell::label(QStringLiteral("Goniometer Measurment"), 1, 0,
                                             Qt::AlignRight | Qt::AlignVCenter),
                             FormCell::unitField(measurement, 1, 1), FormCell::label(QStringLiteral("Degrees"), 1, 2)});
        p.columnStretch = {1, 0, 0, 1};
        return p;
    };
    // The picture row spans both columns of row 0, the hips share row 1 in columns 0 and 1, and
    // notes fill row 2. The notes row's last argument is 2, the grid's column count, as it is on
    // every page here.
    page.form.panels = {
        pictureRow(QStringLiteral("Steps"), {0, 1, 2}, 0, 0, 1, 2),
        hip(QStringLiteral("Left Hip"), 0, LeftEval, LeftMeasurement),
        hip(QStringLiteral("Right Hip"), 1, RightEval, RightMeasurement),
        FormPanel::notesRow(2, Notes, 2),
    };
    // Only row 0, the pictures, takes spare height, so the hip groups and notes keep their natural
    // height.
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeAnkleFlexion() {
    // The value indices pair each direction's range with its symmetry. Their order must match
    // page.values.
    enum { DorsiRange, DorsiSymmetry, PlantarRange, PlantarSymmetry, Notes };
    // These index page.pictures, not values: 0 and 1 are the two full-range photos and 2 is the
    // asymmetric one.
    enum { Dorsi, Plantar, Asymmetric };
    const QStringList symmetry = {QStringLiteral("Symmetric"), QStringLiteral("Asymmetric")};

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkAnkleFlexion");
    page.title = QStringLiteral("Ankle Flexion");
    page.key = QStringLiteral("ankleFlexion");
    page.firstRoutedCode = 81031;
    page.values = {PageValue::choice(QStringLiteral("dorsiEval1"), fullOrLimited()),
                   PageValue::choice(QStringLiteral("dorsiEval2"), symmetry),
                   PageValue::choice(QStringLiteral("plantarEval1"), fullOrLimited()),
                   PageValue::choice(QStringLiteral("plantarEval2"), symmetry),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    page.pictures = {
        PagePicture::framed(QStringLiteral("AnkleFlexion1.jpg"), QStringLiteral("Dorsi Flexion, Full ROM")),
        PagePicture::framed(QStringLiteral("AnkleFlexion2.jpg"), QStringLiteral("Plantar Flexion, Full ROM")),
        PagePicture::framed(QStringLiteral("AnkleFlexionAsymm.jpg"), QStringLiteral("No Tooltip")),
    };
    // The single crop entry refers to the asymmetric picture and to the dorsi picture by their
    // picture indices. Reordering the pictures list would change what it refers to.
    page.crops = {{PictureCrop::Kind::Centred, Asymmetric, Dorsi}};
    // A full range is symmetric and an asymmetric one limited, as far as clicks go.
    for (const auto& [range, symmetric] : {std::pair<int, int>{DorsiRange, DorsiSymmetry}, {PlantarRange, PlantarSymmetry}}) {
        page.clickRules.push_back({range, QStringLiteral("Full ROM"), symmetric, QStringLiteral("Symmetric")});
        page.clickRules.push_back({symmetric, QStringLiteral("Asymmetric"), range, QStringLiteral("Limited ROM")});
    }
    // The two direction codes each carry a range and its symmetry, so three codes, 81031 to 81033,
    // cover five values.
    page.codes = {{81031, DorsiRange, DorsiSymmetry}, {81032, PlantarRange, PlantarSymmetry}, {81033, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkAnkleFlexion");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("The rider pulls the toes upward (dorsiflexion, which should pass 90 degrees)."),
             QStringLiteral("The rider then points the toes downward (plantarflexion)."),
             QStringLiteral("Note any asymmetry or limited range in each direction."),
         })},
        {QStringLiteral("WHY"),
         {QStringLiteral("The mobility of the ankles explains pedalling styles and differences between the left and "
                         "the right stroke, such as the toes pointed on one side and level on the other. It bears "
                         "directly on the saddle height: a rider lacking ankle motion may make up for it, for "
                         "instance with more knee extension on the limited side, and asymmetric ankling gives "
                         "asymmetric knee angles even to riders without a leg length discrepancy.")}},
    };

    page.form.size = QSize(1102, 781);
    // The "Full ROM" group spans the first four grid columns of row 0. Narrow 5-wide spacers at
    // its columns 0 and 3 flank the dorsi and plantar pictures.
    FormPanel full = panel(QStringLiteral("Full ROM"), 0, 0,
                           {FormCell::spacerCell(QSize(5, 20), 0, 0), FormCell::picture(Dorsi, 0, 1),
                            FormCell::picture(Plantar, 0, 2), FormCell::spacerCell(QSize(5, 20), 0, 3)},
                           1, 4);
    // The group's single row takes its spare height, so the two photos grow with the window.
    full.rowStretch = {1};
    // Each evaluation stacks the range choice over the symmetry choice and spans three columns.
    // Dorsi starts at column 0 and plantar at column 3, splitting the six columns in half.
    const auto evaluation = [](const QString& title, int column, int range, int symmetric) {
        return panel(title, 1, column, {FormCell::optionRow(range, 0, 0), FormCell::optionRow(symmetric, 1, 0)}, 1, 3);
    };
    // Row 0 holds the four-column full-range group beside the two-column asymmetric picture. Row 1
    // holds the two evaluations, and notes span all six columns in row 2.
    page.form.panels = {
        full,
        pictureRow(QStringLiteral("Asymmetric Flexion"), {Asymmetric}, 0, 4, 1, 2),
        evaluation(QStringLiteral("Dorsi Flexion Evaluation"), 0, DorsiRange, DorsiSymmetry),
        evaluation(QStringLiteral("Plantar Flexion Evaluation"), 3, PlantarRange, PlantarSymmetry),
        FormPanel::notesRow(2, Notes, 6),
    };
    // Only row 0, the pictures, grows vertically.
    page.form.rowStretch = {1};
    page.form.columnStretch = {1, 1, 1, 1, 1, 1};  // the pictures 2 : 1, the evaluations 1 : 1
    return page;
}

PageDescription makeLegLengthDiscrepancy() {
    // These indices assume twoQuestionValues returns the length choice, the reason choice and the
    // notes in that order.
    enum { Length, Reason, Notes };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkLLD");
    page.title = QStringLiteral("Leg Length Discrepancy");
    page.key = QStringLiteral("lld");
    page.firstRoutedCode = 81113;
    // The reason choice distinguishes a structural discrepancy from a functional one caused by
    // pelvic rotation. The length choice reuses the shared three-way kLength list.
    page.values = twoQuestionValues(kLength, {QStringLiteral("Structural"), QStringLiteral("Pelvic Rotation (Functional)")});
    page.pictures = {
        PagePicture::framed(QStringLiteral("LLD1.jpg"), QStringLiteral("Start with a bridge")),
        PagePicture::framed(QStringLiteral("LLD2.jpg"), QStringLiteral("Grasp the ankles firmly and pull legs into traction")),
        PagePicture::framed(QStringLiteral("LLD3.jpg"), QStringLiteral("Monitor changes while rider sits up")),
        PagePicture::framed(QStringLiteral("LLD4.jpg"),
                            QStringLiteral("Compare leg lengths. Notice the left leg in this photo is longer than the "
                                           "right when comparing both medial malleolus in relation to each other")),
    };
    // Legs of the same length leave no discrepancy to explain.
    page.neutralLinks = {{Length, QStringLiteral("Same"), Reason}};
    // Codes 81113 to 81115 continue straight after the hip flexion page's 81112.
    page.codes = {{81113, Length}, {81114, Reason}, {81115, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkLLD");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("With the rider lying on the back, have the rider do a few bridges to align the spine."),
             QStringLiteral("Hold both ankles with the thumbs hooked under the ankle bones."),
             QStringLiteral("Straighten the legs and pull them taut with ample force."),
             QStringLiteral("Compare the two medial malleoli."),
             QStringLiteral("Keep the legs taut while the rider sits up, and watch how the malleoli move against each "
                            "other."),
             QStringLiteral("Repeat the sequence two more times to see whether the result is consistent."),
             QStringLiteral("If the malleoli stay the same distance apart, note the measured difference."),
         })},
        {QStringLiteral("KEEP THE TENSION"),
         {QStringLiteral("Keep a constant traction on the legs throughout, even if the rider slides forward on the "
                         "table.")}},
        {QStringLiteral("THINGS TO LOOK FOR"),
         {QStringLiteral("A leg that stays longer by the same amount once the rider sits up is structurally longer. "
                         "Any change as the rider sits up (longer, shorter or even) points to a rotated pelvis, and "
                         "results that differ over up to three repetitions point to an asymmetric pelvis.")}},
        {QStringLiteral("WHY"),
         numberedSteps({
             QStringLiteral("A structural or functional discrepancy can give the symptoms of a low saddle on the long "
                            "side."),
             QStringLiteral("It can give the symptoms of a high saddle on the short side."),
             QStringLiteral("It can cause saddle sores and chafing on one side."),
             QStringLiteral("The rider may twist on the saddle."),
             QStringLiteral("One leg may feel stronger than the other."),
             QStringLiteral("The long leg may suffer lateral knee pain and move like a woodchopper."),
         }) << QStringLiteral("Whether the discrepancy is structural or functional guides how the asymmetries seen "
                              "on the bike are supported.")},
    };

    page.form.size = QSize(1124, 857);
    // This is a four-row grid. Picture 0 sits in column 0 between spacers in rows 0 and 3 and
    // covers rows 1 and 2. Picture 1 fills column 1 through all four rows. Pictures 2 and 3 are
    // stacked in column 2, two rows each.
    FormPanel steps = panel(QStringLiteral("Steps"), 0, 0,
                            {FormCell::spacerCell(QSize(20, 40), 0, 0), FormCell::picture(0, 1, 0, 2),
                             FormCell::spacerCell(QSize(20, 40), 3, 0), FormCell::picture(1, 0, 1, 4),
                             FormCell::picture(2, 0, 2, 2), FormCell::picture(3, 2, 2, 2)});
    // All four rows stretch equally, so the stacked pictures in column 2 and the centred one in
    // column 0 keep their proportions as the group grows.
    steps.rowStretch = {1, 1, 1, 1};
    // It is a single-column layout: steps, length, reason and notes fill rows 0 to 3, and the
    // notes row's column count is 1.
    page.form.panels = {
        steps,
        panel(QStringLiteral("Length Evaluation"), 1, 0, {FormCell::optionRow(Length, 0, 0)}),
        panel(QStringLiteral("Reason for Discrepancy"), 2, 0, {FormCell::optionRow(Reason, 0, 0)}),
        FormPanel::notesRow(3, Notes, 1),
    };
    // Only the steps row takes spare height. The two option groups and notes stay compact below
    // it.
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeTibialTuberosity() {
    // The femoral and tibial values each say which side's segment is longer, using the same three
    // answers as the leg length page.
    enum { Femoral, Tibial, Notes };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkTibialTuberosity");
    page.title = QStringLiteral("Tibial Tuberosity");
    page.key = QStringLiteral("tibialTuberosity");
    // No firstRoutedCode and no codes are set for this page, unlike every other page here.
    page.values = {PageValue::choice(QStringLiteral("femoral"), kLength),
                   PageValue::choice(QStringLiteral("tibial"), kLength),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    page.pictures = {
        PagePicture::framed(QStringLiteral("TibialTuberosity1.jpg"), QStringLiteral("Compare tibial tuberosities")),
        PagePicture::framed(QStringLiteral("TibialTuberosity2.jpg"), QStringLiteral("Measure difference")),
    };
    // The page reaches no report: every code answers nothing.
    page.unknownCodes = UnknownCodes::Empty;
    page.helpName = QStringLiteral("AssessmentHelpPelkTibialTuberosity");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Skip this step unless the rider has an actual leg length discrepancy."),
             QStringLiteral("With the knees bent and the feet flat, align the medial malleoli; a hard flat surface "
                            "under the feet helps, and the slightest misalignment spoils the measurement."),
             QStringLiteral("Compare the heights of the tibial tuberosities."),
             QStringLiteral("Compare the heights of the tibial plateaus, found by pressing in and down from the "
                            "patellar tendons just inside and below the kneecap: a higher one means a long tibia."),
             QStringLiteral("Level tibial landmarks mean that the discrepancy lies in the femur."),
         })},
        {QStringLiteral("THINGS TO LOOK FOR"),
         {QStringLiteral("The tibial tuberosity is the bony bump just below the knee; slide the thumbs up the tibial "
                         "spine to find it.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The test names the longer bone segment and roughly the difference. The tibia works in the "
                         "vertical plane and the femur, seated, mostly in the horizontal plane, which later decides "
                         "where support or adjustments go.")}},
    };

    page.form.size = QSize(1095, 772);
    // Two pictures share row 0 across both columns. The femur and tibia evaluations sit side by
    // side beneath them, followed by notes.
    page.form.panels = {
        pictureRow(QStringLiteral("Steps"), {0, 1}, 0, 0, 1, 2),
        panel(QStringLiteral("Femur Evaluation"), 1, 0, {FormCell::optionRow(Femoral, 0, 0)}),
        panel(QStringLiteral("Tibia Evaluation"), 1, 1, {FormCell::optionRow(Tibial, 0, 0)}),
        FormPanel::notesRow(2, Notes, 2),
    };
    // Only the picture row grows, so extra height goes to the two photos.
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeThomasTestIT() {
    enum { LeftEval, RightEval, Notes };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkThomasTestIT");
    page.title = QStringLiteral("Thomas Test 1");
    page.key = QStringLiteral("thomasTestIT");
    // The IT band codes 81116 to 81118 follow the leg length page's codes. The next page resumes
    // at 81128.
    page.firstRoutedCode = 81116;
    page.values = {PageValue::choice(QStringLiteral("leftEval"), kTightness),
                   PageValue::choice(QStringLiteral("rightEval"), kTightness),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    page.pictures = {
        PagePicture::framed(QStringLiteral("ThomasTestIT1.jpg"), QStringLiteral("Starting position; holding legs in neutral")),
        PagePicture::framed(QStringLiteral("ThomasTestIT2.jpg"), QStringLiteral("Best result: leg stays in line with body")),
        PagePicture::framed(QStringLiteral("ThomasTestIT3.jpg"),
                            QStringLiteral("Tight IT band: leg moves laterally when lowered")),
        PagePicture::framed(QStringLiteral("ThomasTestIT4.jpg"), QStringLiteral("Support and help rider off the table")),
    };
    // The final step shares its column with eight options, one under the other.
    page.pictures[3].minimumSize = QSize(120, 80);
    // One code per side plus one for notes.
    page.codes = {{81116, LeftEval}, {81117, RightEval}, {81118, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkThomasTestIT");
    page.help = {
        {QStringLiteral("HOW"),
         {QStringLiteral("Follow the steps of the next exercise, Thomas Test 2: the IT band shows while each leg is "
                         "lowered.")}},
        {QStringLiteral("THINGS TO LOOK FOR"),
         {QStringLiteral("A thigh that moves laterally as the leg is lowered, typically just before it reaches the "
                         "table, shows a tight IT band; the more pronounced the motion, the tighter the band.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("Tight IT bands can lead to IT band syndrome and to lateral knee pain that makes riding "
                         "impossible. On the bike they show as the knee moving outward on the upstroke (a "
                         "woodchopper), or come from a knee in valgus while pedalling. Once the range is known, the "
                         "stance width and the saddle height can be adjusted.")}},
    };

    page.form.size = QSize(1132, 750);
    // The first three pictures span rows 0 to 2 over columns 0 and 1. Column 2 stacks the
    // final-step picture over the left and right tightness columns, which hold four options each.
    // Notes span all three columns in row 3.
    page.form.panels = {
        pictureRow(QStringLiteral("Steps and Evaluation"), {0, 1, 2}, 0, 0, 3, 2),
        pictureRow(QStringLiteral("Final Step"), {3}, 0, 2),
        panel(QStringLiteral("Left IT Tightness"), 1, 2, {FormCell::optionColumn(LeftEval, 0, 0)}),
        panel(QStringLiteral("Right IT Tightness"), 2, 2, {FormCell::optionColumn(RightEval, 0, 0)}),
        FormPanel::notesRow(3, Notes, 3),
    };
    // Only row 0 grows. The three-row picture group gains height from it, while the option columns
    // in rows 1 and 2 keep their natural size.
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeThomasTestQuadHip() {
    // Value indices; their order must match page.values, where both quad choices precede both hip
    // choices.
    enum { LeftQuad, RightQuad, LeftHip, RightHip, Notes };
    // Picture indices, in the order of page.pictures. Positioning through Lowering are the steps,
    // and the last three show the possible outcomes.
    enum { Positioning, RollBack, Starting, Lowering, NeutralResult, TightQuad, TightHip };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkThomasTestQuadHip");
    page.title = QStringLiteral("Thomas Test 2");
    page.key = QStringLiteral("thomasTestQuadHip");
    // Codes 81128 to 81132 map one to one onto the enum values above, with the quads before the
    // hips.
    page.firstRoutedCode = 81128;
    page.values = {PageValue::choice(QStringLiteral("leftQuadEval"), kTightness),
                   PageValue::choice(QStringLiteral("rightQuadEval"), kTightness),
                   PageValue::choice(QStringLiteral("leftHipEval"), kTightness),
                   PageValue::choice(QStringLiteral("rightHipEval"), kTightness),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    page.pictures = {
        PagePicture::framed(QStringLiteral("ThomasTest1.jpg"), QStringLiteral("Positioning for the test.")),
        PagePicture::framed(QStringLiteral("ThomasTest2.jpg"), QStringLiteral("Ask them to roll back, support legs")),
        PagePicture::framed(QStringLiteral("ThomasTest3.jpg"), QStringLiteral("Starting the test")),
        PagePicture::framed(QStringLiteral("ThomasTest4.jpg"),
                            QStringLiteral("Hold one leg at 90 degrees and slowly lower opposite leg")),
        PagePicture::framed(QStringLiteral("ThomasTestNeutral.jpg"),
                            QStringLiteral("Best result: thigh touches table and knee is bent")),
        PagePicture::framed(QStringLiteral("ThomasTestTightQuad.jpg"), QStringLiteral("Tight quad: knee straightens")),
        PagePicture::framed(QStringLiteral("ThomasTestTightHip.jpg"),
                            QStringLiteral("Tight hip flexor: thigh does not touch table")),
    };
    page.codes = {{81128, LeftQuad}, {81129, RightQuad}, {81130, LeftHip}, {81131, RightHip}, {81132, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkThomasTestQuadHip");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Demonstrate the test to the rider first."),
             QStringLiteral("The rider sits with the sit bones on the very edge of the massage table, grabs one knee "
                            "and rolls back while you support the bent knee."),
             QStringLiteral("Lift the other leg into the same bent position."),
             QStringLiteral("Keep one leg bent perpendicular to the table and slowly lower the other all the way, "
                            "never dropping it."),
             QStringLiteral("Watch how the lowered leg tracks: moving laterally shows a tight IT band, the leg jutting "
                            "forward a tight quadriceps, the back of the thigh not touching the table a tight hip "
                            "flexor, best seen before the weight of the leg hides it."),
             QStringLiteral("Test the other leg the same way."),
             QStringLiteral("At the end bring both legs back to the 90-degree start; the rider pulls up by the knees "
                            "while you lower the legs."),
         })},
        {QStringLiteral("THINGS TO LOOK FOR"),
         {QStringLiteral("The knee straightening as the leg is lowered shows tension in the quadriceps: the tighter, "
                         "the more it extends. A thigh that does not touch the table shows tight hip flexors.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("Tight quadriceps strain the front of the knee at the top of the stroke, go with anterior "
                         "knee pain and may call for a slightly higher saddle."),
          QStringLiteral("Tight hip flexors make the bottom of the stroke hard to reach: the rider slides forward, "
                         "points the toes or rides a lower saddle. They can go with low back pain and call for a "
                         "referral to a physical therapist with a sports medicine background.")}},
    };

    page.form.size = QSize(1137, 646);
    // The steps group spans rows 0 to 2 and columns 0 and 1. Positioning fills the group's first
    // column over both inner rows. Roll back sits above Starting in inner column 1, and Lowering
    // sits above the neutral result in inner column 2.
    FormPanel steps = panel(QStringLiteral("Steps"), 0, 0,
                            {FormCell::picture(Positioning, 0, 0, 2), FormCell::picture(RollBack, 0, 1),
                             FormCell::picture(Lowering, 0, 2), FormCell::picture(Starting, 1, 1),
                             FormCell::picture(NeutralResult, 1, 2)},
                            3, 2);
    // Both inner rows share the group's height equally.
    steps.rowStretch = {1, 1};
    // Column 2 holds the tight quad picture in row 0 and the tight hip picture spanning rows 1 to
    // 4. Rows 3 and 4 pair the left and right hip flexor and quad choices in columns 0 and 1.
    page.form.panels = {
        steps,
        pictureRow(QStringLiteral("Tight Quad"), {TightQuad}, 0, 2),
        pictureRow(QStringLiteral("Tight Hip Flexor"), {TightHip}, 1, 2, 4),
        panel(QStringLiteral("Left Hip Flexor Tightness"), 3, 0, {FormCell::optionRow(LeftHip, 0, 0)}),
        panel(QStringLiteral("Right Hip Flexor Tightness"), 3, 1, {FormCell::optionRow(RightHip, 0, 0)}),
        panel(QStringLiteral("Left Quad Tightness"), 4, 0, {FormCell::optionRow(LeftQuad, 0, 0)}),
        panel(QStringLiteral("Right Quad Tightness"), 4, 1, {FormCell::optionRow(RightQuad, 0, 0)}),
        FormPanel::notesRow(5, Notes, 3),
    };
    // Rows 0 and 1 split the spare height evenly. Both carry pictures: the steps group and the
    // outcome pictures in column 2.
    page.form.rowStretch = {1, 1};
    // Spare width is split 3 : 3 : 2. For example, 80 extra pixels give 30 to each of the first
    // two columns and 20 to the picture column.
    page.form.columnStretch = {3, 3, 2};
    return page;
}

}  // namespace

// The page is built once, on the first call, into a function-local static, and every later call
// returns the same object. C++ runs that initialisation once even if calls race across threads.
const PageDescription& hipFlexionPage() {
    static const PageDescription page = makeHipFlexion();
    return page;
}

// Same pattern: makeAnkleFlexion runs at most once, and the returned reference stays valid for the
// life of the program.
const PageDescription& ankleFlexionPage() {
    static const PageDescription page = makeAnkleFlexion();
    return page;
}

// Same pattern: built on first use and shared afterwards. Callers get a const reference and cannot
// alter the description.
const PageDescription& legLengthDiscrepancyPage() {
    static const PageDescription page = makeLegLengthDiscrepancy();
    return page;
}

// Same pattern. This page has no codes, so its shared description carries only values, pictures,
// help and layout.
const PageDescription& tibialTuberosityPage() {
    static const PageDescription page = makeTibialTuberosity();
    return page;
}

// Same pattern: makeThomasTestIT runs at most once per program, and every caller sees the same
// description.
const PageDescription& thomasTestITPage() {
    static const PageDescription page = makeThomasTestIT();
    return page;
}

// Same pattern: built on first use and returned by const reference for the life of the program.
const PageDescription& thomasTestQuadHipPage() {
    static const PageDescription page = makeThomasTestQuadHip();
    return page;
}

}  // namespace quarn
