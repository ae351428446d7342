// The posture and mobility tests: the curves of the spine and the shoulder
// blades seen standing, the bend of the spine and the neck, the reach of the
// shoulders, the rotation of the feet and the straight leg raise on the table.

#include "assessment/page_descriptions.h"

namespace quarn {

namespace {

// The severity option list shared by the spine curvature, scapular position and foot rotation
// pages; spinal flexibility uses a short list of its own.
const QStringList kSeverity = severityOptions();
// The tooltip given to pictures that carry no instruction of their own.
const QString kNoTip = QStringLiteral("No Tooltip");

// Options for the range-of-motion questions. The straight leg raise's measurement rules repeat
// these two texts word for word, so a change here must be made there as well.
QStringList fullOrLimited() { return {QStringLiteral("Full ROM"), QStringLiteral("Limited ROM")}; }

// Copies the given place and span into a new panel and moves the cells in. The panel's own
// stretches are left as a default FormPanel has them.
FormPanel panel(const QString& title, int row, int column, std::vector<FormCell> cells, int columnSpan = 1) {
    FormPanel p;
    p.title = title;
    p.row = row;
    p.column = column;
    p.columnSpan = columnSpan;
    p.cells = std::move(cells);
    return p;
}

// A group of pictures side by side, taking the spare height.
FormPanel pictureRow(const QString& title, std::initializer_list<int> pictures, int row, int column,
                     int columnSpan = 1) {
    std::vector<FormCell> cells;
    // The column of the next picture. Pictures go into row 0 in list order, so {2, 3} puts picture
    // 2 in column 0 and picture 3 in column 1.
    int at = 0;
    for (int picture : pictures) cells.push_back(FormCell::picture(picture, 0, at++));
    FormPanel p = panel(title, row, column, std::move(cells), columnSpan);
    p.rowStretch = {1};
    return p;
}

PageDescription makeSpineCurvature() {
    // Indices into page.values, in the order the list below builds them. Codes, links, rules and
    // form cells all refer to values through these.
    enum { Eval, Severity, Notes };
    // Indices into page.pictures, matching the order of the two pictures below.
    enum { Lordosis, Kyphosis };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkSpineCurvature");
    page.title = QStringLiteral("Spine Curvature");
    page.key = QStringLiteral("spineCurvature");
    // routedPage() sends a code to the page with the highest start at or below it, so this start
    // must not exceed 81303, the lowest code listed below.
    page.firstRoutedCode = 81303;
    page.values = {PageValue::choice(QStringLiteral("eval"), {QStringLiteral("Neutral"),
                                                              QStringLiteral("Lordosis (Swayback)"),
                                                              QStringLiteral("Kyphosis (Hunchback)")}),
                   PageValue::choice(QStringLiteral("severity"), kSeverity),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // A rider can be lordotic and kyphotic at once, but neither with a neutral spine.
    page.values[Eval].exclusive = false;
    page.pictures = {PagePicture::framed(QStringLiteral("Lordosis.jpg"), kNoTip),
                     PagePicture::framed(QStringLiteral("Kyphosis.jpg"), kNoTip)};
    // Links the severity question to the evaluation's Neutral option; the text must match that
    // option exactly as spelled above.
    page.neutralLinks = {{Eval, QStringLiteral("Neutral"), Severity}};
    // Four rules pair Neutral with each curve, in both directions, and each has the flag false. No
    // rule links the two curves to each other.
    page.clickRules = {{Eval, QStringLiteral("Neutral"), Eval, QStringLiteral("Lordosis (Swayback)"), false},
                       {Eval, QStringLiteral("Neutral"), Eval, QStringLiteral("Kyphosis (Hunchback)"), false},
                       {Eval, QStringLiteral("Lordosis (Swayback)"), Eval, QStringLiteral("Neutral"), false},
                       {Eval, QStringLiteral("Kyphosis (Hunchback)"), Eval, QStringLiteral("Neutral"), false}};
    // 81303 reports the evaluation together with its severity, and 81304 reports the notes.
    page.codes = {{81303, Eval, Severity}, {81304, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkSpineCurvature");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Stand beside the rider and watch the natural curve of the spine from the side, one hand "
                            "resting on a shoulder while the other runs down the spine."),
             QStringLiteral("Decide whether the spine keeps its neutral double curve or shows an exaggerated curve "
                            "high in the thoracic or low in the lumbar region."),
         })},
        {QStringLiteral("HOW THE SPINE CURVES"),
         {QStringLiteral("A neutral spine curves in at the low back, out at the mid back and in again towards the "
                         "neck. Lordosis (swayback) exaggerates the curve of the low back; kyphosis (hunchback) "
                         "exaggerates the curve of the mid back, often with the neck pushed forward.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The natural curves of the spine carry over onto the bike and guide the handlebar "
                         "position. Kyphotic riders struggle with a long reach and a large drop; lordotic riders may "
                         "feel discomfort at the front of the saddle and low-back pain that the bike does not cause. "
                         "A rider can be both at once.")}},
    };

    page.form.size = QSize(1072, 672);
    // Pictures sit in row 0 and their captions in row 1 of the same columns, so each caption
    // stands under its picture.
    FormPanel poses = panel(QStringLiteral("Poses"), 0, 0,
                            {FormCell::picture(Lordosis, 0, 0), FormCell::picture(Kyphosis, 0, 1),
                             FormCell::caption(QStringLiteral("Lordosis"), 1, 0),
                             FormCell::caption(QStringLiteral("Kyphosis"), 1, 1)});
    // Row 0, the pictures, takes the panel's spare height; the captions keep theirs.
    poses.rowStretch = {1};
    // The evaluation sits in panel row 0 and the severity in row 1, in form row 1 under the poses.
    FormPanel evaluation = panel(QStringLiteral("Evaluation"), 1, 0,
                                 {FormCell::optionRow(Eval, 0, 0), FormCell::optionRow(Severity, 1, 0)});
    // The notes panel goes in form row 2. Its last argument follows the number of panel columns: 1
    // here, 2 on the two-column pages below.
    page.form.panels = {poses, evaluation, FormPanel::notesRow(2, Notes, 1)};
    // Form row 0, holding the pictures, takes the spare height rather than the option rows.
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeScapularPosition() {
    enum { Eval, Severity, Notes };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkScapularPosition");
    page.title = QStringLiteral("Scapular Position");
    page.key = QStringLiteral("scapularPosition");
    // Both codes listed below, 81307 and 81308, lie at or above this start, so routedPage() can
    // send them here.
    page.firstRoutedCode = 81307;
    page.values = {PageValue::choice(QStringLiteral("eval"), {QStringLiteral("Stable"), QStringLiteral("Winged")}),
                   PageValue::choice(QStringLiteral("severity"), kSeverity),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    page.pictures = {PagePicture::framed(QStringLiteral("ScapularPosition1.jpg"),
                                         QStringLiteral("Observe scapular position; noting mild, moderate or "
                                                        "significant winging"))};
    // The severity is linked to Stable, this page's neutral option.
    page.neutralLinks = {{Eval, QStringLiteral("Stable"), Severity}};
    page.codes = {{81307, Eval, Severity}, {81308, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkScapularPosition");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("Have the rider stand facing away from you."),
             QStringLiteral("Press your palm across the back from one shoulder to the other and try to work your "
                            "fingers under the shoulder blades."),
             QStringLiteral("Blades that lie flat are neutral; blades that barely stand out are mildly winged; "
                            "blades that let your fingers in behind them are significantly winged."),
         })},
        {QStringLiteral("WHAT THIS MEANS"),
         {QStringLiteral("An inner edge of the shoulder blade that stands off the rib cage marks a weak area.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The muscles of the upper back hold the shoulder blades in, so their position shows the "
                         "strength and the endurance of the upper back and the shoulders, and how much weight the "
                         "upper body can carry."),
          QStringLiteral("The winging seen standing will still be there on the bike once the handlebars are set "
                         "correctly.")}},
    };

    page.form.size = QSize(1127, 638);
    // A single picture, index 0, in form row 0.
    FormPanel instructions = pictureRow(QStringLiteral("Instructions"), {0}, 0, 0);
    FormPanel evaluation = panel(QStringLiteral("Evaluation"), 1, 0,
                                 {FormCell::optionRow(Eval, 0, 0), FormCell::optionRow(Severity, 1, 0)});
    page.form.panels = {instructions, evaluation, FormPanel::notesRow(2, Notes, 1)};
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeSpinalFlexibility() {
    // Value indices. Forward flexion has no severity; the lateral evaluation has one of its own.
    enum { Forward, Lateral, LateralSeverity, Notes };
    // Picture indices: the three stages of the forward bend, then the neutral spine shown with the
    // lateral test.
    enum { Flexion1, Flexion2, Flexion3, NeutralSpine };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkSpinalFlexibility");
    page.title = QStringLiteral("Spinal Flexibility");
    page.key = QStringLiteral("spinalFlexibility");
    // The lowest start among the pages here. Codes 81300 to 81302 belong to this page, and 81303
    // starts spine curvature.
    page.firstRoutedCode = 81300;
    // deserialize() keeps a choice only when it exactly matches an option. A file holding
    // "Moderate" for the lateral severity would therefore read back as empty.
    page.values = {PageValue::choice(QStringLiteral("eval1"), {QStringLiteral("No Limitation"),
                                                               QStringLiteral("Moderate Limitations"),
                                                               QStringLiteral("Significant Limitations")}),
                   PageValue::choice(QStringLiteral("eval2"), {QStringLiteral("Neutral"), QStringLiteral("Scoliosis")}),
                   // The short texts are what the file holds.
                   PageValue::choice(QStringLiteral("severity2"),
                                     {QStringLiteral("Mild"), QStringLiteral("Mod"), QStringLiteral("Sig")}),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    page.pictures = {PagePicture::framed(QStringLiteral("SpinalFlexibility1.jpg"), kNoTip),
                     PagePicture::framed(QStringLiteral("SpinalFlexibility2.jpg"), kNoTip),
                     PagePicture::framed(QStringLiteral("SpinalFlexibility3.jpg"), kNoTip),
                     PagePicture::framed(QStringLiteral("NeutralSpine.jpg"), kNoTip)};
    // Only the lateral evaluation has a neutral option and a severity to link.
    page.neutralLinks = {{Lateral, QStringLiteral("Neutral"), LateralSeverity}};
    // 81300 carries the forward evaluation alone; 81301 pairs the lateral evaluation with its
    // severity.
    page.codes = {{81300, Forward}, {81301, Lateral, LateralSeverity}, {81302, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkSpinalFlexibility");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("From standing, the rider bends forward with straight knees until the hamstrings just "
                            "start to stretch."),
             QStringLiteral("Note the angle of the sacrum and the curve of the lumbar, thoracic and cervical spine; "
                            "write down the approximate sacral angle and sketch the forward curve."),
             QStringLiteral("While the rider comes back up, look along the spine for a marked deviation to one "
                            "side."),
         })},
        {QStringLiteral("WHAT IS HAPPENING HERE?"),
         {QStringLiteral("The hamstrings attach at the sit bones, so once they reach the end of their range the "
                         "pelvis stops rotating and any further reach comes from bending the spine. A flatter low "
                         "back therefore means more flexible hamstrings."),
          QStringLiteral("A level or downward-sloping sacrum shows great flexibility; a sacrum rising at about 45 "
                         "degrees suggests significantly tight hamstrings and difficulty reaching a low handlebar "
                         "position.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The back should bend evenly: flat or sharply bent sections are noted and sketched to "
                         "compare with the final bike position, and the forward profile seen here is the most "
                         "spinal bend the bike position may ask for. A marked lateral or rotational deviation can "
                         "put uneven pressure on the bars and affects the position of the shoulders and hands.")}},
    };

    page.form.size = QSize(1131, 797);
    // Form column 0 holds the forward test, pictures above and options below; column 1 holds the
    // lateral test in the same layout.
    FormPanel forward = pictureRow(QStringLiteral("Forward Spinal Flexion"), {Flexion1, Flexion2, Flexion3}, 0, 0);
    FormPanel forwardEvaluation =
        panel(QStringLiteral("Forward Evaluations"), 1, 0, {FormCell::optionRow(Forward, 0, 0)});
    // The neutral spine picture has its caption beneath it. Its row 0 stretches like the forward
    // pictures, so the two columns stay level.
    FormPanel lateral = panel(QStringLiteral("Lateral Deviation"), 0, 1,
                              {FormCell::picture(NeutralSpine, 0, 0),
                               FormCell::caption(QStringLiteral("Neutral Spine Alignment"), 1, 0)});
    lateral.rowStretch = {1};
    FormPanel lateralEvaluation = panel(QStringLiteral("Lateral Evaluation"), 1, 1,
                                        {FormCell::optionRow(Lateral, 0, 0), FormCell::optionRow(LateralSeverity, 1, 0)});
    // The notes span both columns in form row 2.
    page.form.panels = {forward, forwardEvaluation, lateral, lateralEvaluation, FormPanel::notesRow(2, Notes, 2)};
    page.form.rowStretch = {1};
    // Spare width splits three to one between the forward and the lateral columns: 400 spare
    // pixels give 300 and 100.
    page.form.columnStretch = {3, 1};
    return page;
}

PageDescription makeCervicalSpine() {
    // Flexion and extension each get their own full-or-limited question.
    enum { Flexion, Extension, Notes };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkCervicalSpine");
    page.title = QStringLiteral("Cervical Spine");
    page.key = QStringLiteral("cervicalSpine");
    page.firstRoutedCode = 81309;
    // Both questions offer only "Full ROM" and "Limited ROM", so a value read from the file is
    // kept only if it is one of those two texts.
    page.values = {PageValue::choice(QStringLiteral("eval1"), fullOrLimited()),
                   PageValue::choice(QStringLiteral("eval2"), fullOrLimited()),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // Builds CervicalSpine1.jpg to CervicalSpine4.jpg as pictures 0 to 3. The first two show
    // flexion, the last two extension.
    for (int i = 1; i <= 4; ++i)
        page.pictures.push_back(PagePicture::framed(QStringLiteral("CervicalSpine%1.jpg").arg(i), kNoTip));
    // Codes 81309 to 81311, one per value, the notes last.
    page.codes = {{81309, Flexion}, {81310, Extension}, {81311, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkCervicalSpine");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("The rider brings the chin to the chest with the mouth closed; a gap of three to four "
                            "fingers left between them means reduced flexibility."),
             QStringLiteral("The rider then looks up at the ceiling: watch for a smooth roll of the head all the way "
                            "back rather than a chin pushed forward."),
             QStringLiteral("The rider stops at any pain."),
         })},
        {QStringLiteral("SECURE THE RIDER"),
         {QStringLiteral("Straight after the forward spinal flexion the rider may be dizzy: keep a hand on the "
                         "rider's shoulder during these steps.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The flexibility of the neck decides the handlebar drop. Any limitation usually calls for "
                         "a higher bar, since a low bar makes the neck carry more of the weight of the head. Limited "
                         "extension makes it hard to look ahead, limited flexion hard to look over the shoulder at "
                         "the traffic.")}},
    };

    page.form.size = QSize(1117, 632);
    // Flexion goes in column 0 and extension in column 1, each with its pictures in row 0 and its
    // question in row 1.
    page.form.panels = {
        pictureRow(QStringLiteral("Neck Flexion"), {0, 1}, 0, 0),
        panel(QStringLiteral("Flexion Evaluation"), 1, 0, {FormCell::optionRow(Flexion, 0, 0)}),
        pictureRow(QStringLiteral("Neck Extension"), {2, 3}, 0, 1),
        panel(QStringLiteral("Extension Evaluation"), 1, 1, {FormCell::optionRow(Extension, 0, 0)}),
        FormPanel::notesRow(2, Notes, 2),
    };
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeShoulderFlexion() {
    enum { Range, Symmetry, Notes };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkShoulderFlexion");
    page.title = QStringLiteral("Shoulder Flexion");
    page.key = QStringLiteral("shoulderFlexion");
    // Both codes listed below, 81305 and 81306, lie at or above this start.
    page.firstRoutedCode = 81305;
    // The enum above uses range, symmetry and notes as value indices 0, 1 and 2. The codes and
    // cells below rely on the values being built in that order.
    page.values = twoQuestionValues(fullOrLimited(), {QStringLiteral("Symmetric"), QStringLiteral("Asymmetric")});
    // Two picture pairs: 0 and 1 show the full range from the side and the front, 2 and 3 the
    // asymmetric range.
    page.pictures = {PagePicture::framed(QStringLiteral("SideShoulderFullROM.jpg"), kNoTip),
                     PagePicture::framed(QStringLiteral("FrontShoulderFullROM.jpg"), kNoTip),
                     PagePicture::framed(QStringLiteral("SideShoulderAsymROM.jpg"), kNoTip),
                     PagePicture::framed(QStringLiteral("FrontShoulderAsymROM.jpg"), kNoTip)};
    page.codes = {{81305, Range, Symmetry}, {81306, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkShoulderFlexion");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("The rider raises both arms overhead, straight and with the thumbs up."),
             QStringLiteral("Look from the front and from the side for a limited or an uneven range."),
         })},
        {QStringLiteral("THINGS TO LOOK FOR"),
         {QStringLiteral("An asymmetry may come from an old dislocation, a torn rotator cuff or a damaged "
                         "collarbone, any of which can change how the rider reaches the bars.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("An uneven range of the shoulders can change the handlebar and hood position, since the "
                         "reach may be shorter on one side. The test often reveals an old injury that the interview "
                         "missed."),
          QStringLiteral("An asymmetry only near the end of the range, with the arms at or past the head, is worth a "
                         "note but matters little: nobody rides in that position."),
          QStringLiteral("A limitation that starts in the middle of the range matters more, for the width and the "
                         "placement of the handlebars.")}},
    };

    page.form.size = QSize(1115, 659);
    // Two picture columns sit in row 0. The evaluation panel below them spans both columns and
    // holds both questions.
    page.form.panels = {
        pictureRow(QStringLiteral("Full ROM"), {0, 1}, 0, 0),
        pictureRow(QStringLiteral("Asymmetric ROM"), {2, 3}, 0, 1),
        panel(QStringLiteral("Evaluation"), 1, 0, {FormCell::optionRow(Range, 0, 0), FormCell::optionRow(Symmetry, 1, 0)},
              2),
        FormPanel::notesRow(2, Notes, 2),
    };
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeFootRotation() {
    enum { DorsiEval, DorsiSeverity, LeanEval, LeanSeverity, Notes };
    // The dorsiflexion and the forward lean questions both offer these three options.
    const QStringList rotation = {QStringLiteral("Neutral"), QStringLiteral("Toe In"), QStringLiteral("Toe Out")};

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkFootRotation");
    page.title = QStringLiteral("Foot Rotation");
    page.key = QStringLiteral("footRotation");
    // Codes 81028 to 81030 belong to this page, well below the other pages' codes here.
    page.firstRoutedCode = 81028;
    page.values = {PageValue::choice(QStringLiteral("dorsiEval"), rotation),
                   PageValue::choice(QStringLiteral("dorsiSeverity"), kSeverity),
                   PageValue::choice(QStringLiteral("leanEval"), rotation),
                   PageValue::choice(QStringLiteral("leanSeverity"), kSeverity),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // Three step pictures, each with its instruction as tooltip, all shown in the steps row.
    page.pictures = {
        PagePicture::framed(QStringLiteral("FootRotation1.jpg"),
                            QStringLiteral("Ask the rider to sit in the center of the table, letting their feet hang "
                                           "naturally. Note the internal/external/neutral rotation of their feet")),
        PagePicture::framed(QStringLiteral("FootRotation2.jpg"),
                            QStringLiteral("Ask the rider to dorsiflex their feet to 90 degrees")),
        PagePicture::framed(QStringLiteral("FootRotation3.jpg"),
                            QStringLiteral("Ask the rider to roll forward, noting any changes in their feet alignment "
                                           "as their hips rotate over the femurs")),
    };
    // One link per evaluation: each Neutral is tied to the severity that follows it in the value
    // list.
    page.neutralLinks = {{DorsiEval, QStringLiteral("Neutral"), DorsiSeverity},
                         {LeanEval, QStringLiteral("Neutral"), LeanSeverity}};
    // Each evaluation reports together with its severity; the notes go alone under 81030.
    page.codes = {{81028, DorsiEval, DorsiSeverity}, {81029, LeanEval, LeanSeverity}, {81030, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkFootRotation");
    page.help = {
        {QStringLiteral("HOW"),
         numberedSteps({
             QStringLiteral("The rider sits upright on the exam table with the legs hanging over the side, square to "
                            "the hips."),
             QStringLiteral("The rider dorsiflexes the feet to 90 degrees, so that they are level."),
             QStringLiteral("Note any toe-in or toe-out and any difference between left and right."),
             QStringLiteral("The rider then leans forward, pivoting at the pelvis as on the bike: note any change "
                            "as the hips rotate over the thighs."),
         })},
        {QStringLiteral("EXAM TABLE ETIQUETTE"),
         {QStringLiteral("A collapsible table may tip when the rider sits at one end, so have the rider sit in the "
                         "middle. While the rider sits facing you, explain the coming steps before the rider lies "
                         "down.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The foot alignment found here guides the position and the rotation of the cleats and "
                         "defines the rider's neutral foot alignment. When the rotation changes in the forward "
                         "lean, the cleats follow the forward position, which is closer to the riding posture, and "
                         "such riders may need more float from the pedal system (a 9-degree rather than a 4-degree "
                         "cleat). Riders with an asymmetric alignment need a different cleat rotation left and "
                         "right.")}},
    };

    page.form.size = QSize(1078, 647);
    // The three step pictures span both columns, above the two evaluation panels.
    FormPanel steps = pictureRow(QStringLiteral("Steps"), {0, 1, 2}, 0, 0, 2);
    // Spare width splits 2:3:2 across the three pictures: 70 spare pixels give 20, 30 and 20.
    steps.columnStretch = {2, 3, 2};
    page.form.panels = {
        steps,
        panel(QStringLiteral("Dorsi Flex Evaluation"), 1, 0,
              {FormCell::optionRow(DorsiEval, 0, 0), FormCell::optionRow(DorsiSeverity, 1, 0)}),
        panel(QStringLiteral("Forward Lean Evaluation"), 1, 1,
              {FormCell::optionRow(LeanEval, 0, 0), FormCell::optionRow(LeanSeverity, 1, 0)}),
        FormPanel::notesRow(2, Notes, 2),
    };
    page.form.rowStretch = {1};
    return page;
}

PageDescription makeStraightLegRaise() {
    // The evaluations come first, then the two goniometer readings and the notes.
    enum { LeftEval, RightEval, LeftMeasurement, RightMeasurement, Notes };

    PageDescription page;
    page.className = QStringLiteral("AssessmentWidgetPelkStraightLegRaise");
    page.title = QStringLiteral("Straight Leg Raise");
    page.key = QStringLiteral("straightLegRaise");
    // Codes 81103 to 81107 are listed below, one per value, and all lie at or above this start.
    page.firstRoutedCode = 81103;
    // Both evaluations are full-or-limited choices. The measurements are text fields limited
    // below.
    page.values = {PageValue::choice(QStringLiteral("leftEval"), fullOrLimited()),
                   PageValue::choice(QStringLiteral("rightEval"), fullOrLimited()),
                   PageValue::text(QStringLiteral("leftMeasurement"), QStringLiteral("Left Leg Goniometer Measurement")),
                   PageValue::text(QStringLiteral("rightMeasurement"), QStringLiteral("Right Leg Goniometer Measurement")),
                   PageValue::text(QStringLiteral("notes"), QStringLiteral("Notes"))};
    // Each reading accepts 0 to 180 degrees, in a field at most 75 wide.
    for (int field : {LeftMeasurement, RightMeasurement}) {
        page.values[field].minimum = 0;
        page.values[field].maximum = 180;
        page.values[field].maximumWidth = 75;
    }
    // Each rule ties a reading to the evaluation of the same side, with 50 as the threshold and
    // the two texts of fullOrLimited(). 50 degrees is also where the help text marks significantly
    // tight hamstrings.
    page.measurementRules = {{LeftMeasurement, LeftEval, 50, QStringLiteral("Limited ROM"), QStringLiteral("Full ROM")},
                             {RightMeasurement, RightEval, 50, QStringLiteral("Limited ROM"), QStringLiteral("Full ROM")}};
    page.pictures = {
        PagePicture::framed(QStringLiteral("StraightLegRaise1.jpg"),
                            QStringLiteral("While standing table side, firmly grip the rider's ankle and slowly raise "
                                           "one leg")),
        PagePicture::framed(QStringLiteral("StraightLegRaise2.jpg"),
                            QStringLiteral("If the knee begins to bend (releasing the hamstring), then you are at the "
                                           "end point and can back off")),
        PagePicture::framed(QStringLiteral("StraightLegRaise3.jpg"), QStringLiteral("Correct goniometer technique")),
    };
    page.codes = {{81103, LeftEval}, {81104, RightEval}, {81105, LeftMeasurement}, {81106, RightMeasurement},
                  {81107, Notes}};
    page.helpName = QStringLiteral("AssessmentHelpPelkStraightLegRaise");
    QStringList how = numberedSteps({
        QStringLiteral("The rider lies relaxed on the back, wholly on the table."),
        QStringLiteral("Grip the ankle and roll the leg from side to side, the other hand on the greater trochanter: "
                       "it is the landmark for the goniometer."),
        QStringLiteral("Keeping the grip, raise the leg slowly."),
        QStringLiteral("The leg must feel heavy. If the rider helps or the quadriceps tighten, ask the rider to "
                       "relax, shake the leg a little and try the raise again."),
        QStringLiteral("Stop the raise at the first of these:"),
    });
    // These are appended after the numbered list, so their labels are written out by hand to
    // continue step 5.
    how << QStringLiteral("5.a a sudden increase of tension;")
        << QStringLiteral("5.b the knee of the raised leg starting to bend;")
        << QStringLiteral("5.c the other leg starting to lift off the table, because the whole pelvis turns.");
    page.help = {
        {QStringLiteral("HOW"), how},
        {QStringLiteral("RANGES OF MOTION"),
         {QStringLiteral("Average hamstring flexibility lies between 50 and 70 degrees. Below 50 degrees the "
                         "hamstrings are significantly tight and limit the forward roll of the pelvis; above 70 "
                         "degrees the flexibility is better than average. Above 90 degrees check the placement of "
                         "the goniometer again, and never force the leg: the test looks for the first point of "
                         "tension, not the furthest stretch.")}},
        {QStringLiteral("COINCIDE WITH FORWARD SPINAL FLEXION"),
         {QStringLiteral("This test and the forward spinal flexion both measure the flexibility of the hamstrings, "
                         "and their results should agree.")}},
        {QStringLiteral("WHY"),
         {QStringLiteral("The test puts a number on the flexibility of the hamstrings and compares the sides. It "
                         "shows how far the rider can tilt the pelvis forward, which bears on the saddle height and "
                         "the handlebar position. Below 50 degrees a low handlebar position is out of reach, and a "
                         "rider who cannot reach a 30-degree knee angle at the bottom of the stroke may be better "
                         "served by a lower saddle that sets the knee at about 31 to 35 degrees.")}},
    };

    page.form.size = QSize(1115, 688);
    // Builds one side's panel in form row 1. The options sit in panel row 0 over the field's
    // column; the label, the field and its unit follow in row 1.
    const auto leg = [](const QString& title, int column, int eval, int measurement, const QString& label) {
        FormPanel p = panel(title, 1, column,
                            {FormCell::optionRow(eval, 0, 1),
                             FormCell::label(label, 1, 0, Qt::AlignRight | Qt::AlignVCenter),
                             FormCell::unitField(measurement, 1, 1), FormCell::label(QStringLiteral("degrees"), 1, 2)});
        // The options above the field and its unit, the unit beside the field.
        p.columnStretch = {1, 0, 0, 1};
        return p;
    };
    // The step pictures span both columns in row 0, the two legs share row 1, and the notes take
    // row 2.
    page.form.panels = {
        pictureRow(QStringLiteral("Steps"), {0, 1, 2}, 0, 0, 2),
        leg(QStringLiteral("Left Leg"), 0, LeftEval, LeftMeasurement, QStringLiteral("Goniometer Measurement ")),
        leg(QStringLiteral("Right Leg"), 1, RightEval, RightMeasurement, QStringLiteral("Goniometer Measurement")),
        FormPanel::notesRow(2, Notes, 2),
    };
    page.form.rowStretch = {1};
    return page;
}

}  // namespace

// Each accessor builds its page once, on first call, in a function-local static whose
// initialization C++ makes thread-safe. assessmentPages() keeps pointers to these pages for the
// rest of the run.
const PageDescription& spineCurvaturePage() {
    static const PageDescription page = makeSpineCurvature();
    return page;
}

const PageDescription& scapularPositionPage() {
    static const PageDescription page = makeScapularPosition();
    return page;
}

const PageDescription& spinalFlexibilityPage() {
    static const PageDescription page = makeSpinalFlexibility();
    return page;
}

const PageDescription& cervicalSpinePage() {
    static const PageDescription page = makeCervicalSpine();
    return page;
}

const PageDescription& shoulderFlexionPage() {
    static const PageDescription page = makeShoulderFlexion();
    return page;
}

const PageDescription& footRotationPage() {
    static const PageDescription page = makeFootRotation();
    return page;
}

const PageDescription& straightLegRaisePage() {
    static const PageDescription page = makeStraightLegRaise();
    return page;
}

}  // namespace quarn
