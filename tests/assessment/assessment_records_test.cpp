// The legacy assessment record: its file, byte for byte, and the report HTML of
// an exercise.

#include "assessment/assessment_activity_data.h"
#include "core/records/record_io.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

#include <initializer_list>
#include <memory>

namespace quarn::test {
namespace {

// A file that cannot be opened yields the bytes <missing>, which no expected text written out in
// these tests equals.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed ASSERT here returns only from this helper; the calling test keeps running.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The lines of a file as the program writes them: CR LF after each.
QByteArray crlfLines(std::initializer_list<const char*> lines) {
    QByteArray out;
    // Example: {"a", "b"} gives a, CR LF, b, CR LF.
    for (const char* line : lines) out += QByteArray(line) + "\r\n";
    return out;
}

// Options are added in the order given; an evaluation or notes left out stays empty.
std::unique_ptr<AssessmentExerciseData> exercise(const QString& title, const QStringList& options,
                                                 const QString& evaluation = QString(),
                                                 const QString& notes = QString()) {
    auto made = std::make_unique<AssessmentExerciseData>(title);
    for (const QString& option : options) made->addOption(option);
    made->currentAssessment = evaluation;
    made->notes = notes;
    return made;
}

class AssessmentRecordTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        // Each test gets its own folder in the isolated scratch area, with a trailing slash so
        // that file names can be appended directly.
        folder = QString::fromStdString(scratch().string()) + "/";
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    QString write(AssessmentActivityData& record, const char* name = "info.assessment") {
        const QString path = folder + name;
        // The record's file name follows each write, so it names the last file written.
        record.set_file_name(toString8(path));
        EXPECT_TRUE(record.write_file().is_okay());
        return path;
    }

    static std::unique_ptr<AssessmentActivityData> read(const QString& path) {
        auto record = std::make_unique<AssessmentActivityData>();
        record->set_file_name(toString8(path));
        // EXPECT lets the test go on after a failed read, so the partly read record is still
        // compared.
        EXPECT_TRUE(record->read_file().is_okay()) << path.toStdString();
        return record;
    }

    QString folder;
};

// Expected order: notesMain, goals, injuries, then the exercises. Each text splits at its line
// breaks into segments, an empty line giving an empty segment, and an unset text still writes one
// empty segment. An exercise writes its title, evaluation, notes and options, then its children
// one tab deeper.
TEST_F(AssessmentRecordTest, SmallRecordIsWrittenInOrderWithTabsAndCrLf) {
    AssessmentActivityData record;
    record.notesMain = QStringLiteral("a\n\nb");
    record.goals = QStringLiteral("Ride 200 km");
    auto knee = exercise(QStringLiteral("Knee"), {QStringLiteral("-"), QStringLiteral("Good")}, QStringLiteral("Good"),
                         QStringLiteral("sore"));
    knee->children.push_back(exercise(QStringLiteral("Left"), {QStringLiteral("-")}));
    record.exercises.push_back(std::move(knee));

    EXPECT_EQ(bytesOf(write(record)), crlfLines({"<assessmentActivity>",
                                                 "\t<notesMain>",
                                                 "\t\t<segment>a</segment>",
                                                 "\t\t<segment></segment>",
                                                 "\t\t<segment>b</segment>",
                                                 "\t</notesMain>",
                                                 "\t<goals>",
                                                 "\t\t<segment>Ride 200 km</segment>",
                                                 "\t</goals>",
                                                 "\t<injuries>",
                                                 "\t\t<segment></segment>",
                                                 "\t</injuries>",
                                                 "\t<assessmentExercise>",
                                                 "\t\t<title>Knee</title>",
                                                 "\t\t<currentAssessment>Good</currentAssessment>",
                                                 "\t\t<notes>sore</notes>",
                                                 "\t\t<assessmentOption>-</assessmentOption>",
                                                 "\t\t<assessmentOption>Good</assessmentOption>",
                                                 "\t\t<assessmentExercise>",
                                                 "\t\t\t<title>Left</title>",
                                                 "\t\t\t<currentAssessment></currentAssessment>",
                                                 "\t\t\t<notes></notes>",
                                                 "\t\t\t<assessmentOption>-</assessmentOption>",
                                                 "\t\t</assessmentExercise>",
                                                 "\t</assessmentExercise>",
                                                 "</assessmentActivity>"}));
}

TEST_F(AssessmentRecordTest, TextsKeepEveryLineThroughASaveAndALoad) {
    // Covers leading, trailing and lone line breaks and the empty text; goals and injuries add a
    // letter at the end and at the start, so a break also sits mid-text.
    for (const QString& text : {QStringLiteral("a\n\nb"), QStringLiteral("\nabc"), QStringLiteral("\n\n"),
                                QStringLiteral("x\n"), QString()}) {
        SCOPED_TRACE(text.toStdString());
        AssessmentActivityData record;
        record.notesMain = text;
        record.goals = text + QStringLiteral("g");
        record.injuries = QStringLiteral("i") + text;
        const auto back = read(write(record));
        EXPECT_EQ(back->notesMain, record.notesMain);
        EXPECT_EQ(back->goals, record.goals);
        EXPECT_EQ(back->injuries, record.injuries);
    }
}

TEST_F(AssessmentRecordTest, TemplateExercisesReadWithTheirOptionsChildrenAndDepths) {
    AssessmentActivityData record;
    // Two top exercises, each with three options and one child that has a single option.
    for (const char* title : {"Hip", "Foot"}) {
        auto top = exercise(title, {QStringLiteral("-"), QStringLiteral("Good"), QStringLiteral("Poor")});
        top->children.push_back(exercise(QStringLiteral("%1 child").arg(title), {QStringLiteral("-")}));
        record.exercises.push_back(std::move(top));
    }
    // Written under the template's name, default.assessment.
    const auto back = read(write(record, "default.assessment"));
    ASSERT_EQ(back->exercises.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const AssessmentExerciseData& top = *back->exercises[i];
        EXPECT_EQ(top.title, record.exercises[i]->title);
        EXPECT_EQ(top.options, (QStringList{"-", "Good", "Poor"}));
        // The reader sets the depths from the nesting: 0 for a top exercise and 1 for its child.
        EXPECT_EQ(top.depth, 0);
        ASSERT_EQ(top.children.size(), 1u);
        EXPECT_EQ(top.children[0]->title, top.title + " child");
        EXPECT_EQ(top.children[0]->depth, 1);
        EXPECT_TRUE(top.children[0]->children.empty());
    }
}

TEST_F(AssessmentRecordTest, LfLineEndsAndUnknownElementsReadFully) {
    const QString path = folder + "info.assessment";
    // LF endings only, plus a version element, an unknown extra element holding a title and a
    // segment, and unknown photo and rating elements inside an exercise; none of them may leak
    // into the record.
    writeBytes(path,
               "<assessmentActivity>\n"
               "\t<version>9</version>\n"
               "\t<notesMain>\n\t\t<segment>n</segment>\n\t</notesMain>\n"
               "\t<extra>\n\t\t<title>not an exercise</title>\n"
               "\t\t<segment>stray</segment>\n\t</extra>\n"
               "\t<goals>\n\t\t<segment></segment>\n\t\t<segment>g</segment>\n\t</goals>\n"
               "\t<assessmentExercise>\n"
               "\t\t<title>Hip</title>\n"
               "\t\t<photo>\n\t\t\t<title>hidden</title>\n\t\t\t<assessmentOption>X</assessmentOption>\n"
               "\t\t</photo>\n"
               "\t\t<rating>3</rating>\n"
               "\t\t<currentAssessment>Fair</currentAssessment>\n"
               "\t\t<assessmentOption>-</assessmentOption>\n"
               "\t\t<assessmentOption>Fair</assessmentOption>\n"
               "\t</assessmentExercise>\n"
               "\t<injuries>\n\t\t<segment>knee</segment>\n\t</injuries>\n"
               "\t<assessmentExercise>\n\t\t<title>Back</title>\n\t</assessmentExercise>\n"
               "</assessmentActivity>\n");
    const auto back = read(path);
    EXPECT_EQ(back->notesMain, "n");
    // Segments join with line breaks: an empty segment followed by g gives a line break and then
    // g.
    EXPECT_EQ(back->goals, "\ng");
    // Injuries are read even when they come after an exercise.
    EXPECT_EQ(back->injuries, "knee");
    ASSERT_EQ(back->exercises.size(), 2u);
    EXPECT_EQ(back->exercises[0]->title, "Hip");
    EXPECT_EQ(back->exercises[0]->currentAssessment, "Fair");
    // The X inside the unknown photo element is not added to Hip's options.
    EXPECT_EQ(back->exercises[0]->options, (QStringList{"-", "Fair"}));
    // An exercise that holds only a title is still read.
    EXPECT_EQ(back->exercises[1]->title, "Back");
}

// An element left open by a damaged file nests what follows it one level
// deeper for the reader; the exercises still count their depth from the tree,
// so the report keeps them.
TEST_F(AssessmentRecordTest, ExercisesAfterAnUnclosedElementStayTopLevel) {
    const QString path = folder + "info.assessment";
    writeBytes(path, crlfLines({"<assessmentActivity>", "\t<injuries>", "\t\t<segment>x", "\t</injuries>",
                                "\t<assessmentExercise>", "\t\t<title>Hip</title>",
                                "\t\t<currentAssessment>Good</currentAssessment>",
                                "\t\t<assessmentOption>-</assessmentOption>", "\t\t<assessmentExercise>",
                                "\t\t\t<title>Left</title>", "\t\t</assessmentExercise>", "\t</assessmentExercise>",
                                "</assessmentActivity>"}));
    // Its end tags are one short, so the input ends inside the record: no whole
    // read, but what was read keeps the depths of the tree.
    const auto back = std::make_unique<AssessmentActivityData>();
    back->set_file_name(toString8(path));
    // The file has 13 lines, and the read stops at the end of input without a whole record.
    EXPECT_EQ(back->read_file_result().reason(), "input ends inside \"assessmentActivity\" at line 13");
    ASSERT_EQ(back->exercises.size(), 1u);
    EXPECT_EQ(back->exercises[0]->depth, 0);
    ASSERT_EQ(back->exercises[0]->children.size(), 1u);
    EXPECT_EQ(back->exercises[0]->children[0]->depth, 1);
    // The report still begins with the top exercise's heading, because its depth stayed 0.
    EXPECT_TRUE(back->exercises[0]->toHtml().startsWith("<h3>Hip</h3>"));
}

// Each nested exercise is read by a call of its own: past the reader's nesting
// limit the file is refused, long before the stack would run out.
TEST_F(AssessmentRecordTest, ExercisesNestedPastTheLimitAreRefusedWithoutACrash) {
    const struct {
        int depth;
        bool whole;
    } cases[] = {{40, true}, {60000, false}};
    for (const auto& c : cases) {
        std::string bytes = "<assessmentActivity>\r\n";
        // Each level opens an exercise and gives it a title; all the closing tags follow in one
        // block.
        for (int i = 0; i < c.depth; ++i) bytes += "<assessmentExercise>\r\n<title>t</title>\r\n";
        for (int i = 0; i < c.depth; ++i) bytes += "</assessmentExercise>\r\n";
        bytes += "</assessmentActivity>\r\n";
        const QString path = folder + "deep.assessment";
        // The same path is reused for each case; opening it write-only replaces the previous
        // contents.
        writeBytes(path, QByteArray::fromStdString(bytes));
        AssessmentActivityData record;
        record.set_file_name(toString8(path));
        const KZ::file_result result = record.read_file_result();
        EXPECT_EQ(result.ok(), c.whole) << c.depth;
        if (!c.whole) {
            // Only the wording of the reason is checked, not the limit's number.
            EXPECT_NE(result.reason().find("nest deeper than"), std::string::npos) << result.text();
        }
    }
}

// The installed template is in the program's own format: it reads whole and
// writes back byte for byte.
TEST_F(AssessmentRecordTest, SeededTemplateReadsWholeAndIsRewrittenByteForByte) {
    // QUARN_SEED_SOURCE must be a string literal, so that it joins the file name into one literal.
    const QString seed = QStringLiteral(QUARN_SEED_SOURCE "/default.assessment");
    const auto record = read(seed);
    ASSERT_GE(record->exercises.size(), 2u);
    int withTwoChildren = 0;
    for (const auto& top : record->exercises) {
        SCOPED_TRACE(top->title.toStdString());
        EXPECT_FALSE(top->title.isEmpty());
        // Every top exercise offers at least two options, the first of them the placeholder "-".
        ASSERT_GE(top->options.size(), 2);
        EXPECT_EQ(top->options.first(), "-");
        EXPECT_TRUE(top->currentAssessment.isEmpty());
        // value(0) gives an empty string for a child without options, so the check fails instead
        // of indexing past the end.
        for (const auto& child : top->children) EXPECT_EQ(child->options.value(0), "-");
        withTwoChildren += top->children.size() == 2 ? 1 : 0;
    }
    // Exactly one top exercise has two children.
    EXPECT_EQ(withTwoChildren, 1);
    // Rewriting the record that was read must reproduce the seed's bytes exactly.
    EXPECT_EQ(bytesOf(write(*record, "rewritten.assessment")), bytesOf(seed));
}

struct HtmlCase {
    const char* what;
    // Builds a fresh exercise for each case; what names the case in the trace.
    std::function<std::unique_ptr<AssessmentExerciseData>()> make;
    QString html;
};

TEST(AssessmentExerciseHtml, ReportBlockOfAnExercise) {
    // The placeholder "-" never appears in the HTML; choosing it marks no option as selected.
    const QStringList grades{"-", "Good", "Poor"};
    const HtmlCase cases[] = {
        {"evaluated", [&] { return exercise("Hip", grades, "Poor", "n"); },
         "<h3>Hip</h3>\n\n"
         "<div class=\"posture\">\n"
         "  <div class=\"options\">\n"
         "    <div class=\"option\">Good</div>\n"
         "    <div class=\"option selected\">Poor</div>\n"
         "  </div>\n"
         "    <div class=\"notes\">\n"
         "      <p>Notes: n</p>\n"
         "    </div>\n"
         "</div>\n"},
        {"placeholder chosen", [&] { return exercise("Hip", grades, "-"); },
         "<h3>Hip</h3>\n\n"
         "<div class=\"posture\">\n"
         "  <div class=\"options\">\n"
         "    <div class=\"option\">Good</div>\n"
         "    <div class=\"option\">Poor</div>\n"
         "  </div>\n"
         "    <div class=\"notes\">\n"
         "      <p>Notes: </p>\n"
         "    </div>\n"
         "</div>\n"},
        {"only a child evaluated",
         [&] {
             // The top exercise is not evaluated, so only its evaluated child Right gets a
             // labelled block. Left is left out, and so is Toe, which is a grandchild.
             auto top = exercise("Foot", grades);
             top->children.push_back(exercise("Left", grades));
             top->children.push_back(exercise("Right", grades, "Good", "flat"));
             top->children.back()->children.push_back(exercise("Toe", grades, "Poor"));
             return top;
         },
         "<h3>Foot</h3>\n\n"
         "<div class=\"posture\">\n"
         "  <div class=\"label\"><strong>Right</strong></div>\n"
         "  <div class=\"options\">\n"
         "    <div class=\"option selected\">Good</div>\n"
         "    <div class=\"option\">Poor</div>\n"
         "  </div>\n"
         "    <div class=\"notes\">\n"
         "      <p>Notes: flat</p>\n"
         "    </div>\n"
         "</div>\n"},
        {"nothing evaluated",
         [&] {
             // With no evaluation anywhere in the tree, the block is empty.
             auto top = exercise("Foot", grades);
             top->children.push_back(exercise("Left", grades));
             return top;
         },
         ""},
        {"one option", [&] { return exercise("Neck", {"-"}, "-"); },
         "<h3>Neck</h3>\n\n"
         "<div class=\"posture\">\n"
         "  <div class=\"options\">\n"
         "  </div>\n"
         "    <div class=\"notes\">\n"
         "      <p>Notes: </p>\n"
         "    </div>\n"
         "</div>\n"},
        {"nested",
         [&] {
             auto nested = exercise("Left", grades, "Good");
             // An exercise at depth 1 renders nothing on its own; its parent's block carries it.
             nested->depth = 1;
             return nested;
         },
         ""},
        {"markup typed by the fitter",
         [&] {
             // The title, the option and the notes are escaped in the HTML.
             return exercise("<b>", {"-", "\"x\""}, "\"x\"", "a & b");
         },
         "<h3>&lt;b&gt;</h3>\n\n"
         "<div class=\"posture\">\n"
         "  <div class=\"options\">\n"
         "    <div class=\"option selected\">&quot;x&quot;</div>\n"
         "  </div>\n"
         "    <div class=\"notes\">\n"
         "      <p>Notes: a &amp; b</p>\n"
         "    </div>\n"
         "</div>\n"},
    };
    for (const HtmlCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Compared as std::string so that a failure prints both texts.
        EXPECT_EQ(c.make()->toHtml().toStdString(), c.html.toStdString());
    }
}

}  // namespace
}  // namespace quarn::test
