// The standing tests: the rear foot and arch, the knees and the pelvis seen from
// in front of and behind the standing rider.

#include "assessment/page_descriptions.h"

namespace quarn {

namespace {

// Option list shared by every severity choice on the three pages, taken once from
// severityOptions() when the namespace's statics are set up.
const QStringList kSeverity = severityOptions();

// Each side has its own rear-foot evaluation, severity and arch height. The two enums are
// positions: the first in page.values and the second in page.pictures. Every later list points at
// entries through them, so reordering values or pictures means reordering the matching enum.
PageDescription makeFootStructure() {
    // Positions in page.values, LeftEval 0 through Notes 6; codes, neutral links and option rows
    // all use these numbers.
    enum { LeftEval, LeftSeverity, LeftArch, RightEval, RightSeverity, RightArch, Notes };
    // Positions in page.pictures in the order ValgusRearFoot, NeutralRearFoot, VarusRearFoot,
    // FootStructure1; ValgusOnly (3) is the picture shown alone in Step Two.
    enum { Valgus, Neutral, Varus, ValgusOnly };
    // Options run Varus, Neutral, Valgus, the reverse of the picture enum; Step One lays its
    // pictures out in this option order, not in enum order.
    const QStringList evaluation = {QStringLiteral("Varus"), QStringLiteral("Neutral"), QStringLiteral("Valgus")};
    const QStringList arch = {QStringLiteral("Low Arch"), QStringLiteral("Mod Arch"), QStringLiteral("High Arch")};

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkFootStructure");
    page.title = QStringLiteral("Foot Structure");
    page.key = QStringLiteral("footStructure");
    // Same number as the first entry of page.codes below.
    page.firstRoutedCode = 81023;
    page.values = {PageValue::choice(QStringLiteral("leftFootEval"), evaluation),
                   PageValue::choice(QStringLiteral("leftFootSeverity"), kSeverity),
                   PageValue::choice(QStringLiteral("leftArch"), arch),
                   PageValue::choice(QStringLiteral("rightFootEval"), evaluation),
                   PageValue::choice(QStringLiteral("rightFootSeverity"), kSeverity),
                   PageValue::choice(QStringLiteral("rightArch"), arch),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // Built with the plain constructor, without the text that the framed pictures on the other two
    // pages carry.
    page.pictures = {PagePicture(QStringLiteral("ValgusRearFoot.jpg")),
                     PagePicture(QStringLiteral("NeutralRearFoot.jpg")),
                     PagePicture(QStringLiteral("VarusRearFoot.jpg")),
                     PagePicture(QStringLiteral("FootStructure1.jpg"))};
    // Each crop names picture positions: Neutral (1) and Varus (2) are each listed with Valgus
    // (0), and ValgusOnly appears in none.
    page.crops = {{PictureCrop::Kind::Centred, Neutral, Valgus}, {PictureCrop::Kind::Centred, Varus, Valgus}};
    // One link per side joins its evaluation value, the option text Neutral and that side's
    // severity value; the text matches the evaluation entry word for word, so renaming that option
    // means changing it here too.
    page.neutralLinks = {{LeftEval, QStringLiteral("Neutral"), LeftSeverity},
                         {RightEval, QStringLiteral("Neutral"), RightSeverity}};
    // Five consecutive codes: evaluation and severity of one side share a code, while each arch
    // and the notes get one of their own.
    page.codes = {{81023, LeftEval, LeftSeverity},
                  {81024, RightEval, RightSeverity},
                  {81025, LeftArch},
                  {81026, RightArch},
                  {81027, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkFootStructure");
    // Each section is a heading followed by its paragraphs; HOW goes through numberedSteps, WHY is
    // a single plain paragraph.
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Have the rider stand facing away from you with the feet comfortably apart and the "
                            "weight even on both feet."),
             QStringLiteral("Compare the medial and the lateral malleolus with the heel: see whether the mass of "
                            "the rear foot collapses inward (valgus), rolls outward (varus) or stays balanced "
                            "over the heel (neutral)."),
             QStringLiteral("Note the type of rear-foot alignment of each foot and its degree: mild, moderate or "
                            "significant."),
             QStringLiteral("For a valgus rear foot, lift the arch by hand until the rear foot stands neutral: "
                            "this shows the unweighted arch, as it will be when the rider sits with the foot on "
                            "the Pedomir. For a neutral or varus rear foot, assess the arch height all the same."),
             QStringLiteral("With the rider seated, read the neutral arch height of both feet on the Pedomir as "
                            "mild, moderate or significant (red, blue or green) and note any difference between "
                            "the feet."),
             QStringLiteral("Record the ankle structure and the neutral arch height of each foot."),
         })},
        {QStringLiteral("WHY"),
         {QStringLiteral("The unweighted arch height decides which footbed contour (red, blue or green) the "
                         "fitting uses later. It tells how much arch support may change the alignment of hip, "
                         "knee and foot, and a well supported arch adds comfort.")}},
    };

    page.form.size = QSize(1154, 679);
    FormPanel stepOne;
    stepOne.title = QStringLiteral("Step One");
    // Step One spans five columns from the default start, and Step Two is placed at column 5, so
    // the two share the top row side by side.
    stepOne.columnSpan = 5;
    // Pictures sit in row 0 with their captions beneath in row 1, left to right Varus, Neutral,
    // Valgus, matching the option order.
    stepOne.cells = {FormCell::picture(Varus, 0, 0),
                     FormCell::picture(Neutral, 0, 1),
                     FormCell::picture(Valgus, 0, 2),
                     FormCell::caption(QStringLiteral("Varus"), 1, 0),
                     FormCell::caption(QStringLiteral("Neutral"), 1, 1),
                     FormCell::caption(QStringLiteral("Valgus"), 1, 2)};
    stepOne.rowStretch = {1};
    FormPanel stepTwo;
    stepTwo.title = QStringLiteral("Step Two");
    stepTwo.column = 5;
    stepTwo.cells = {FormCell::picture(ValgusOnly, 0, 0), FormCell::caption(QStringLiteral("Valgus Only"), 1, 0)};
    stepTwo.rowStretch = {1};
    FormPanel left;
    left.title = QStringLiteral("Left Foot Structure");
    // The side panels sit in row 1 under the two steps; left keeps the default column with a span
    // of 3, and right moves to column 3.
    left.row = 1;
    left.columnSpan = 3;
    // Option rows stack in rows 0 to 2 of one column, in the same order as the side's values.
    left.cells = {FormCell::optionRow(LeftEval, 0, 0), FormCell::optionRow(LeftSeverity, 1, 0),
                  FormCell::optionRow(LeftArch, 2, 0)};
    // Copying left carries over row 1 and the span of 3; the title, column and cells are then
    // replaced.
    FormPanel right = left;
    right.title = QStringLiteral("Right Foot Structure");
    right.column = 3;
    right.cells = {FormCell::optionRow(RightEval, 0, 0), FormCell::optionRow(RightSeverity, 1, 0),
                   FormCell::optionRow(RightArch, 2, 0)};
    // The notes row is placed at form row 2, below both side panels.
    page.form.panels = {stepOne, stepTwo, left, right, FormPanel::notesRow(2, Notes, 6)};
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeKneePosition() {
    enum { Eval, Severity, Notes };
    enum { Valgus, Neutral, Varus };
    // Passed as the picture text of every knee picture; the pelvis page puts a step instruction in
    // that place.
    const QString noTip = QStringLiteral("No Tooltip");

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkKneePosition");
    page.title = QStringLiteral("Knee Position");
    page.key = QStringLiteral("kneePosition");
    page.firstRoutedCode = 81101;
    // Options Valgus, Neutral, Varus follow the picture enum, so option i and picture i show the
    // same alignment; the plain Neutral entry matches the neutral link text.
    page.values = {PageValue::choice(QStringLiteral("eval"), {QStringLiteral("Valgus (Knock Knee)"),
                                                               QStringLiteral("Neutral"),
                                                               QStringLiteral("Varus (Bowlegged)")}),
                   PageValue::choice(QStringLiteral("severity"), kSeverity),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    page.pictures = {PagePicture::framed(QStringLiteral("ValgusKnee.jpg"), noTip),
                     PagePicture::framed(QStringLiteral("NeutralKnee.jpg"), noTip),
                     PagePicture::framed(QStringLiteral("VarusKnee.jpg"), noTip)};
    // Same crop entries as the foot page: Neutral (1) and Varus (2) each with Valgus (0).
    page.crops = {{PictureCrop::Kind::Centred, Neutral, Valgus}, {PictureCrop::Kind::Centred, Varus, Valgus}};
    page.neutralLinks = {{Eval, QStringLiteral("Neutral"), Severity}};
    // 81101 carries evaluation and severity together, 81102 the notes.
    page.codes = {{81101, Eval, Severity}, {81102, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkKneePosition");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Have the rider stand facing you with the feet comfortably apart."),
             QStringLiteral("Look at each knee against a line from the approximate centre of the hip to the top "
                            "of the foot."),
         })},
        {QStringLiteral("TYPES OF ALIGNMENT"),
         numberedSteps({
             QStringLiteral("Valgus (knock knee): the knee sits inside the line of hip and foot. It is the most "
                            "common alignment, because the medial condyle of the femur is usually larger than the "
                            "lateral one."),
             QStringLiteral("Neutral: hip, knee and foot stand stacked one above the other."),
             QStringLiteral("Varus (bowlegged): the knee sits outside the line of hip and foot."),
         })},
        {QStringLiteral("WHY"),
         {QStringLiteral("The position of the knee affects the stance width at the pedal and how the knee tracks "
                         "through the pedal stroke. It guides changes of stance width and the choice of footbeds "
                         "or forefoot wedges, and shows how far the hip, knee and foot may be brought into line "
                         "in the Z-plane.")}},
    };

    page.form.size = QSize(1000, 638);
    FormPanel knees;
    // The three pictures fill row 0, columns 0 to 2; the evaluation and severity option rows sit
    // below in rows 1 and 2 at column 0.
    knees.cells = {FormCell::picture(Valgus, 0, 0), FormCell::picture(Neutral, 0, 1),
                   FormCell::picture(Varus, 0, 2), FormCell::optionRow(Eval, 1, 0),
                   FormCell::optionRow(Severity, 2, 0)};
    knees.rowStretch = {1};
    // A single panel holds pictures and options, so notes take form row 1.
    page.form.panels = {knees, FormPanel::notesRow(1, Notes, 1)};
    page.form.rowStretch = {1};
    return page;
}

// One finding of left high, neutral or right high with its severity; the three pictures are
// ordered steps, so their enum counts them instead of naming alignments.
PageDescription makeLevelPelvis() {
    enum { Eval, Severity, Notes };
    // Positions 0 to 2 in page.pictures, matching LevelPelvis1 to LevelPelvis3.
    enum { First, Second, Third };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkLevelPelvis");
    page.title = QStringLiteral("Level Pelvis");
    page.key = QStringLiteral("levelPelvis");
    page.firstRoutedCode = 81314;
    // Neutral sits between the two sides and matches the neutral link text exactly.
    page.values = {PageValue::choice(QStringLiteral("eval"), {QStringLiteral("Left High"), QStringLiteral("Neutral"),
                                                               QStringLiteral("Right High")}),
                   PageValue::choice(QStringLiteral("severity"), kSeverity),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // Each picture's text is the instruction for that step, in the same order as the HOW steps.
    page.pictures = {
        PagePicture::framed(QStringLiteral("LevelPelvis1.jpg"), QStringLiteral("Have the rider find their belly button")),
        PagePicture::framed(QStringLiteral("LevelPelvis2.jpg"),
                      QStringLiteral("Have them place their hands at the top of their hips")),
        PagePicture::framed(QStringLiteral("LevelPelvis3.jpg"),
                      QStringLiteral("Replace your hands with theirs, and apply pressure inward and down to find "
                                     "the top of the iliac crest, noting any differences in height")),
    };
    // The single crop entry names First (0) and Second (1); Third (2) appears in none.
    page.crops = {{PictureCrop::Kind::Centred, First, Second}};
    page.neutralLinks = {{Eval, QStringLiteral("Neutral"), Severity}};
    // 81314 carries evaluation and severity, 81315 the notes.
    page.codes = {{81314, Eval, Severity}, {81315, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkLevelPelvis");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Have the rider find the iliac crest, at about the height of the belly button."),
             QStringLiteral("Kneel behind the rider and place the edges of your hands, held rigid, on top of "
                            "each ilium."),
             QStringLiteral("Press inward and down to find the top of the crest on both sides."),
             QStringLiteral("Note any difference in height between the left and the right crest."),
         })},
        {QStringLiteral("ASYMMETRIES"),
         {QStringLiteral("A difference in height may point to a functional leg length discrepancy from a "
                         "collapsing arch, to a real difference in bone length or to other structural "
                         "variances.")}},
        {QStringLiteral("FEELING vs. SEEING"),
         {QStringLiteral("The difference is usually very small (1 cm is significant) and is felt before it is "
                         "seen. Looking away while you feel for it can help.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The test shows a possible asymmetry of the pelvis. It is only an indication of an actual "
                         "or functional leg length discrepancy: the two ilia meet at the sacrum, which can rotate "
                         "or shift, and the ilia themselves can differ in size. The finding is checked later "
                         "against the leg length examination.")}},
    };

    page.form.size = QSize(1132, 669);
    FormPanel steps;
    steps.title = QStringLiteral("Steps");
    // First, a 20 by 20 spacer and Second stack in rows 0 to 2 of column 0; Third starts at row 0,
    // column 1 and is given 3 and 1 as well, so it stands beside all three.
    steps.cells = {FormCell::picture(First, 0, 0), FormCell::spacerCell(QSize(20, 20), 1, 0),
                   FormCell::picture(Second, 2, 0), FormCell::picture(Third, 0, 1, 3, 1)};
    FormPanel evaluation;
    evaluation.title = QStringLiteral("Evaluation");
    // Row 1 puts the evaluation below the steps panel, and the notes follow in row 2.
    evaluation.row = 1;
    evaluation.cells = {FormCell::optionRow(Eval, 0, 0), FormCell::optionRow(Severity, 1, 0)};
    page.form.panels = {steps, evaluation, FormPanel::notesRow(2, Notes, 1)};
    page.form.rowStretch = {1};
    return page;
}

}  // namespace

// Built on the first call and kept for the rest of the run; C++ runs a function-local static's
// initialiser once even when first calls race, and the returned reference stays valid until exit.
const PageDescription& footStructurePage() {
    static const PageDescription page = makeFootStructure();
    return page;
}

// Same build-once pattern as footStructurePage.
const PageDescription& kneePositionPage() {
    static const PageDescription page = makeKneePosition();
    return page;
}

// Same build-once pattern; the description is never rebuilt, so it cannot change after the first
// call.
const PageDescription& levelPelvisPage() {
    static const PageDescription page = makeLevelPelvis();
    return page;
}

}  // namespace quarn
