// Every kind of record file, cut short where a full disk, a pulled stick or a
// half-finished copy cuts it - at a line end or inside a value - reads as a
// failure, while the whole file reads and writes back byte for byte.

#include "assessment/assessment_activity_data.h"
#include "assessment/assessment_exercise_data.h"
#include "assessment/pelk_assessment.h"
#include "core/records/activity_kro_data.h"
#include "core/records/bike_frame.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/site.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"
#include "motion/motion.h"
#include "tests/foundation/scratch_files.h"
#include "tests/motion/motion_frames.h"
#include "video/camera_settings_serializer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quarn::test {
namespace {

using Record = std::unique_ptr<KZ::serializable_base>;

// Pairs two factories for one record kind: the test writes what filled() returns, then reads that
// file into a fresh blank() record, so each factory must build a new object on every call.
struct RecordKind {
    const char* name;
    std::function<Record()> filled;  // a record with a value in most fields
    std::function<Record()> blank;   // what a reader starts from
};

// The owner and frame are function-local statics, built once on the first call and kept for the
// whole run, because the bike frame, session and kro records hold pointers to them and those
// records are built later, when the test calls the returned factories.
std::vector<RecordKind> recordKinds() {
    static UserClient owner;
    static BikeFrame frame(&owner);
    return {
        {"client",
         [] {
             auto client = std::make_unique<UserClient>();
             client->email = "ann@studio";
             client->firstName = "Ann";
             client->goals = "ride far\nand long";
             return client;
         },
         [] { return std::make_unique<UserClient>(); }},
        {"bike frame",
         [] {
             auto bike = std::make_unique<BikeFrame>(&owner);
             bike->setMake("Alpha");
             bike->setModel("Aero 2");
             bike->setYear(2019);
             return bike;
         },
         [] { return std::make_unique<BikeFrame>(&owner); }},
        {"session with its fit summary",
         [] {
             auto session = std::make_unique<Session>(&frame, &owner);
             session->title = "First fit";
             session->operatorEmail = "kim@studio";
             session->postSessionNotes = "saddle up 5 mm\n\nbars down";
             return session;
         },
         [] { return std::make_unique<Session>(&frame, &owner); }},
        {"operator",
         [] {
             auto op = std::make_unique<UserOperator>();
             op->email = "Admin";
             op->firstName = "Admin";
             op->reportPDFLocation = "/reports/out";
             // A refused password fails the test while the record is still being built.
             EXPECT_TRUE(op->setPassword("boss"));
             return op;
         },
         [] { return std::make_unique<UserOperator>(); }},
        {"site",
         [] {
             auto studio = std::make_unique<site>();
             studio->name = "Bike Studio";
             studio->city = "Lyon";
             return studio;
         },
         [] { return std::make_unique<site>(); }},
        {"kro",
         [] {
             auto kro = std::make_unique<ActivityKroData>(&frame);
             kro->title = "Road bike";
             kro->notes = "measured twice";
             return kro;
         },
         [] { return std::make_unique<ActivityKroData>(&frame); }},
        {"pose",
         [] {
             auto pose = std::make_unique<Motion>();
             pose->title = "Left leg";
             pose->watts = "250 W";
             pose->viewedSide = 'L';
             pose->setPedalSpindleOffset(0.0314, 0.0, -0.0271);
             // Adds three frames, at times 0, 0.0333 and 0.0666, each given its index as the
             // second argument.
             for (int i = 0; i < 3; ++i) pose->addFrame(makeFrame(0.0333 * i, static_cast<std::uint16_t>(i)));
             return pose;
         },
         [] { return std::make_unique<Motion>(); }},
        {"legacy assessment",
         [] {
             auto assessment = std::make_unique<AssessmentActivityData>();
             assessment->notesMain = "stiff hips";
             auto exercise = std::make_unique<AssessmentExerciseData>("Hip");
             exercise->addOption("-");
             exercise->addOption("Good");
             exercise->currentAssessment = "Good";
             // The child at depth 1 makes the round trip also cover an exercise placed below
             // another.
             exercise->children.push_back(std::make_unique<AssessmentExerciseData>("Left"));
             exercise->children.back()->depth = 1;
             assessment->exercises.push_back(std::move(exercise));
             return assessment;
         },
         [] { return std::make_unique<AssessmentActivityData>(); }},
        {"assessment",
         [] {
             auto assessment = std::make_unique<PelkAssessmentRecord>();
             // The first page holds texts only (a choice would take only one of its options).
             for (QString& value : assessment->values[0]) value = "none";
             assessment->values[0][0] = "broken wrist in 2019";
             return assessment;
         },
         [] { return std::make_unique<PelkAssessmentRecord>(); }},
        {"camera settings",
         [] {
             auto settings = std::make_unique<CameraSettingsSerializer>();
             settings->cameraName = "Side Camera";
             settings->setCameraControlValue(4, -6, 2);
             return settings;
         },
         [] { return std::make_unique<CameraSettingsSerializer>(); }},
    };
}

// Where a whole file may be cut: after every line end but the last, and inside
// every line - in its value when it holds one.
std::vector<std::size_t> cutPoints(const std::string& whole) {
    // Gives one or two cut lengths per line: the midpoint of the line's value when it holds one,
    // else the line's midpoint, then the line's end unless it is the last. Example: for
    // "<a>xyz</a>\n" at the start, '>' is at 2 and "</" at 6, so the cut is 3 + 3 / 2 = 4, keeping
    // "<a>x", and 11 follows. The whole length is never a cut, since each midpoint lies before its
    // line's end and the last end is skipped.
    std::vector<std::size_t> cuts;
    for (std::size_t start = 0; start < whole.size();) {
        // end is one past the newline, or the file's size for a last line without one.
        std::size_t end = whole.find('\n', start);
        end = end == std::string::npos ? whole.size() : end + 1;
        // Both searches run on to the end of the file, so either may land in a later line; the
        // test below keeps the value cut only when the closing tag lies in this line and after the
        // '>'.
        const std::size_t text = whole.find('>', start);
        const std::size_t closing = whole.find("</", start);
        // A gap over 2 means at least two characters between '>' and "</"; a one-character value,
        // as in "<a>x</a>", gets the line's midpoint instead.
        if (text < closing && closing < end && closing - text > 2)
            cuts.push_back(text + 1 + (closing - text - 1) / 2);
        else
            cuts.push_back(start + (end - start) / 2);
        if (end < whole.size()) cuts.push_back(end);
        start = end;
    }
    return cuts;
}

// path, store and stored used below come from ScratchFileTest.
class CutRecordTest : public ScratchFileTest {};

TEST_F(CutRecordTest, EveryKindReadsWholeAndBackButNeverCutShort) {
    for (const RecordKind& kind : recordKinds()) {
        SCOPED_TRACE(kind.name);
        // Writes the filled record and keeps its bytes as the reference for both the round trip
        // and every cut.
        const Record filled = kind.filled();
        filled->set_file_name(path("whole"));
        ASSERT_TRUE(filled->write_file().is_okay());
        const std::string whole = stored(path("whole"));

        // Reads the written file into a blank record and writes it to a second path; equal bytes
        // mean reading and writing agree on every field the filled record set.
        const Record back = kind.blank();
        back->set_file_name(path("whole"));
        ASSERT_TRUE(back->read_file_result().ok());
        back->set_file_name(path("again"));
        ASSERT_TRUE(back->write_file().is_okay());
        EXPECT_EQ(stored(path("again")), whole);

        const std::vector<std::size_t> cuts = cutPoints(whole);
        // More than four cuts means each kind's file has several lines or values to cut.
        ASSERT_GT(cuts.size(), 4u);
        for (const std::size_t length : cuts) {
            const std::string cut = whole.substr(0, length);
            store(path("cut"), cut);
            // Each cut is read into a new blank record so no field from an earlier read remains.
            const Record read = kind.blank();
            read->set_file_name(path("cut"));
            const KZ::file_result result = read->read_file_result();
            EXPECT_FALSE(result.ok()) << "cut after " << length << " bytes:\n" << cut;
            // Within its first tag the file holds no record yet; past it, the reader says where it ends.
            if (length > whole.find('\n')) {
                // The reason must say the input ended inside something; result.text() is printed
                // only when this fails.
                EXPECT_NE(result.reason().find("input ends inside"), std::string::npos) << result.text();
            }
            // The failed read leaves the cut file byte for byte as stored.
            EXPECT_EQ(stored(path("cut")), cut);
        }
    }
}

}  // namespace
}  // namespace quarn::test
