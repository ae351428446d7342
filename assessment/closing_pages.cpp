// The closing tests: the rider balancing on one leg in a partial squat, the core
// holding the lumbar spine still, and the Q-angle of the legs under traction.

#include "assessment/page_descriptions.h"

namespace quarn {

namespace {

// A row of pictures over a row of options and the notes row.
void stackForm(PageDescription& page, const QString& optionsTitle, int options, int notes) {
    // Expects page.pictures to be filled already. Every picture goes into row 0 of the Steps
    // panel, picture i in column i, so a picture added after the call is left out.
    FormPanel steps;
    steps.title = QStringLiteral("Steps");
    for (int i = 0; i < static_cast<int>(page.pictures.size()); ++i) steps.cells.push_back(FormCell::picture(i, 0, i));
    FormPanel evaluation;
    evaluation.title = optionsTitle;
    // The evaluation panel sits below the pictures, and the notes row comes under it at row 2.
    evaluation.row = 1;
    // options and notes are indices into page.values; both callers pass 0 for their choice and 1
    // for their notes text.
    evaluation.cells = {FormCell::optionRow(options, 0, 0)};
    page.form.panels = {steps, evaluation, FormPanel::notesRow(2, notes, 1)};
    // Only one stretch entry is given, for row 0, the picture row.
    page.form.rowStretch = {1};
}

PageDescription makeOneThirdKneeBend() {
    // Positions in page.values, in the order the list below builds it. codes, neutralLinks and
    // form cells use these numbers, so the enum and the list must keep the same order.
    enum { LeftHip, RightHip, LeftFoot, RightFoot, LeftKneeEval, RightKneeEval, LeftKneeSeverity, RightKneeSeverity, Notes };
    // The hip and foot values choose from stability, the knee values from knee.
    const QStringList stability = {QStringLiteral("Stable"), QStringLiteral("Unstable")};
    const QStringList knee = {QStringLiteral("Valgus"), QStringLiteral("Neutral"), QStringLiteral("Varus")};

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkOneThirdKneeBend");
    page.title = QStringLiteral("One-Third Knee Bend");
    page.key = QStringLiteral("oneThirdKneeBend");
    // Equal to the first code in page.codes below, as on the other pages here.
    page.firstRoutedCode = 81121;
    page.values = {PageValue::choice(QStringLiteral("leftHip"), stability),
                   PageValue::choice(QStringLiteral("rightHip"), stability),
                   PageValue::choice(QStringLiteral("leftFoot"), stability),
                   PageValue::choice(QStringLiteral("rightFoot"), stability),
                   PageValue::choice(QStringLiteral("leftKneeEval"), knee),
                   PageValue::choice(QStringLiteral("rightKneeEval"), knee),
                   PageValue::choice(QStringLiteral("leftKneeSeverity"), severityOptions()),
                   PageValue::choice(QStringLiteral("rightKneeSeverity"), severityOptions()),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // Each entry ties a knee evaluation to its severity through the option text "Neutral", which
    // has to be spelled exactly as in the knee list.
    page.neutralLinks = {{LeftKneeEval, QStringLiteral("Neutral"), LeftKneeSeverity},
                         {RightKneeEval, QStringLiteral("Neutral"), RightKneeSeverity}};
    // The codes run hip, knee, foot, notes, while the values run hip, foot, knee, so the report
    // order differs from the page order. Each knee code carries both the evaluation and its
    // severity.
    page.codes = {{81121, LeftHip},
                  {81122, RightHip},
                  {81123, LeftKneeEval, LeftKneeSeverity},
                  {81124, RightKneeEval, RightKneeSeverity},
                  {81125, LeftFoot},
                  {81126, RightFoot},
                  {81127, Notes}};
    page.pictures = {PagePicture::framed(QStringLiteral("OneThirdKneeBendHipDrop.jpg"), QStringLiteral("Hip drops")),
                     PagePicture::framed(QStringLiteral("OneThirdKneeBendValgus.jpg"), QStringLiteral("Knee goes into valgus")),
                     PagePicture::framed(QStringLiteral("OneThirdKneeBendNeutral.jpg"),
                                         QStringLiteral("Hip and knee remain neutral")),
                     PagePicture::framed(QStringLiteral("OneThirdKneeBendVarus.jpg"), QStringLiteral("Knee goes into varus"))};
    page.helpName = QStringLiteral("AssessmentHelpPelkOneThirdKneeBend");
    // HOW goes through numberedSteps, while the other sections are plain lists of paragraphs.
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Have the rider stand on one leg and do three partial squats, ideally without holding on. "
                            "In the first squat watch the knee against the hip and the foot, in the second the foot "
                            "for movement or collapse, in the third whether the hips stay level or the free side "
                            "drops or twists."),
             QStringLiteral("Repeat on the other leg and compare the two sides."),
         })},
        {QStringLiteral("THINGS TO LOOK FOR"),
         {QStringLiteral("Whether the pelvis stays level: if it does not, the gluteus medius is weak or the hip is "
                         "unstable."),
          QStringLiteral("Where the knee runs against the upper and the lower leg: valgus, neutral or varus."),
          QStringLiteral("Whether the foot flattens or the arch collapses, with the toes curling to grab the "
                         "ground.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The test comes close to the pedal stroke and puts the structural findings in context, "
                         "since strength can make up for alignment."),
          QStringLiteral("An unstable foot calls for arch support, and a knee that looks different here and on the "
                         "bike needs explaining."),
          QStringLiteral("A dropping hip points to a weak gluteus medius, which shows on the bike as knee valgus; it "
                         "is not corrected by forcing the knee out with wedges under the foot.")}},
    };

    // 720 high, against 640 on the Core Strength and Q-angle pages.
    page.form.size = QSize(1100, 720);
    FormPanel pictures;
    pictures.columnSpan = 4;
    // The count 4 is fixed here, so it has to follow page.pictures: picture i goes to row 0,
    // column i, across the four columns the panel spans.
    for (int i = 0; i < 4; ++i) pictures.cells.push_back(FormCell::picture(i, 0, i));
    page.form.panels = {pictures};
    // Hip and foot panels take rows 1 to 4 of the first column, one per value, in the order
    // listed.
    const std::pair<QString, int> sides[] = {{QStringLiteral("Left Hip Evaluation"), LeftHip},
                                             {QStringLiteral("Right Hip Evaluation"), RightHip},
                                             {QStringLiteral("Left Foot Evaluation"), LeftFoot},
                                             {QStringLiteral("Right Foot Evaluation"), RightFoot}};
    int row = 1;
    for (const auto& [title, value] : sides) {
        FormPanel side;
        side.title = title;
        // row advances once per side, so the fourth one, Right Foot, lands on row 4.
        side.row = row++;
        side.cells = {FormCell::optionRow(value, 0, 0)};
        page.form.panels.push_back(side);
    }
    // The knee panels fill columns 1 to 3 beside them. The left knee spans rows 1 and 2, next to
    // the hip panels, and the right knee spans rows 3 and 4, next to the foot panels, which makes
    // up the four columns the pictures span.
    FormPanel leftKnee;
    leftKnee.title = QStringLiteral("Left Knee Evaluation");
    leftKnee.row = 1;
    leftKnee.column = 1;
    leftKnee.rowSpan = 2;
    leftKnee.columnSpan = 3;
    leftKnee.cells = {FormCell::optionRow(LeftKneeEval, 0, 0), FormCell::optionRow(LeftKneeSeverity, 1, 0)};
    // Copied so the right knee keeps column, row span and column span; only its title, row and
    // cells are replaced.
    FormPanel rightKnee = leftKnee;
    rightKnee.title = QStringLiteral("Right Knee Evaluation");
    rightKnee.row = 3;
    rightKnee.cells = {FormCell::optionRow(RightKneeEval, 0, 0), FormCell::optionRow(RightKneeSeverity, 1, 0)};
    page.form.panels.push_back(leftKnee);
    page.form.panels.push_back(rightKnee);
    page.form.panels.push_back(FormPanel::notesRow(6, Notes, 4));
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeCoreStrength() {
    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkCoreStrength");
    page.title = QStringLiteral("Core Strength");
    page.key = QStringLiteral("coreStrength");
    page.firstRoutedCode = 81312;
    page.values = {PageValue::choice(QStringLiteral("eval1"), {QStringLiteral("Stable"), QStringLiteral("Mild"),
                                                               QStringLiteral("Moderate"), QStringLiteral("Significant")}),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // Code 81312 reports the limitation choice and 81313 the notes.
    page.codes = {{81312, 0}, {81313, 1}};
    page.pictures = {
        PagePicture::framed(QStringLiteral("CoreStrength1.jpg"),
                            QStringLiteral("Place hand (knuckles up) under lumbar spine and position other hand to "
                                           "stop knees")),
        PagePicture::framed(QStringLiteral("CoreStrength2.jpg"),
                            QStringLiteral("Rider slowly lifts one leg, repeat with opposite leg")),
        PagePicture::framed(QStringLiteral("CoreStrength3.jpg"), QStringLiteral("Rider lifts both legs, if possible")),
    };
    page.helpName = QStringLiteral("AssessmentHelpPelkCoreStrength");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Have the rider lie on the back with the knees bent at about 90 degrees and the feet flat "
                            "on the table."),
             QStringLiteral("Put one hand, knuckles up, into the gap under the lumbar spine, and hold the other as a "
                            "stop for the rising thigh."),
             QStringLiteral("The rider slowly lifts one leg, to at most 90 degrees to the table, without changing the "
                            "position of the lumbar spine, and then the other leg."),
             QStringLiteral("The pressure on your hand must stay the same: a change either way means the core may "
                            "not be stable, and failing with one leg is a significant finding."),
             QStringLiteral("A rider who holds one leg tries both together; holding both at 90 degrees without a "
                            "change of pressure means good core stability."),
         })},
        {QStringLiteral("FEELING MOVEMENT?"),
         {QStringLiteral("No movement of the lumbar spine means the core will not limit the rider. The spine pulling "
                         "away from your hand means the core cannot carry the rider's own weight."),
          QStringLiteral("The spine pressing down means the rider makes up for it with the rectus abdominis, which "
                         "gives no useful support on the bike. Holding one leg but not both marks a mild or moderate "
                         "limitation.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("A rider who rides with locked elbows whatever the bar position may have poor core "
                         "stability. Core strength guides the final handlebar height and the weight distribution; "
                         "a weak core must be made up for by the arms and shoulders or by more weight on the "
                         "saddle.")}},
    };
    page.form.size = QSize(1100, 640);
    // Called after the pictures are set, as stackForm needs, so the three pictures become three
    // columns of the Steps panel.
    stackForm(page, QStringLiteral("Core Limitations"), 0, 1);
    return page;
}

PageDescription makeQAngle() {
    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkQAngle");
    page.title = QStringLiteral("Q-Angle");
    page.key = QStringLiteral("qAngle");
    page.firstRoutedCode = 81133;
    page.values = {PageValue::choice(QStringLiteral("eval"), {QStringLiteral("None"), QStringLiteral("Mild"),
                                                              QStringLiteral("Moderate"), QStringLiteral("Significant")}),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // Code 81133 reports the Q-angle choice and 81134 the notes.
    page.codes = {{81133, 0}, {81134, 1}};
    // Two pictures, so the Steps panel here has two columns.
    page.pictures = {PagePicture::framed(QStringLiteral("QAngle1.jpg"), QStringLiteral("No Tooltip")),
                     PagePicture::framed(QStringLiteral("QAngle2.jpg"),
                                         QStringLiteral("Q-angle assessment while legs under traction"))};
    page.helpName = QStringLiteral("AssessmentHelpPelkQAngle");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Have the rider lie face up on the table."),
             QStringLiteral("Grip the legs at the ankles and pull until they are taut."),
             QStringLiteral("Observe the Q-angle and record it if it is significant."),
         })},
        {QStringLiteral("WHAT IS Q-ANGLE?"),
         {QStringLiteral("The angle between the line from the anterior superior iliac spine to the centre of the "
                         "kneecap and the line from there to the tibial tubercle: the natural angle between the upper "
                         "and the lower leg. It is usually 6 to 12 degrees, a natural valgus that comes from the "
                         "different sizes of the inner and outer femoral condyles.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The Q-angle shows the rider's natural stance width and guides the alignment of hip, knee "
                         "and foot. The rider is brought to their own neutral: overcorrection brings poor alignment, "
                         "pain and possibly injury. Significant Q-angles often come with tibial varum.")}},
    };
    page.form.size = QSize(1100, 640);
    // The same layout as Core Strength, with the option panel titled Evaluation.
    stackForm(page, QStringLiteral("Evaluation"), 0, 1);
    return page;
}

}  // namespace

// Built once on the first call, with the thread-safe start-up C++ gives function-local statics.
// The same object is returned afterwards for the rest of the program.
const PageDescription& oneThirdKneeBendPage() {
    static const PageDescription page = makeOneThirdKneeBend();
    return page;
}

// The same one-time construction as oneThirdKneeBendPage.
const PageDescription& coreStrengthPage() {
    static const PageDescription page = makeCoreStrength();
    return page;
}

// The same one-time construction as oneThirdKneeBendPage.
const PageDescription& qAnglePage() {
    static const PageDescription page = makeQAngle();
    return page;
}

}  // namespace quarn
