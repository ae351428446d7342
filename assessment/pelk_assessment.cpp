/*
 * Ties the assessment's pages to one session file and to the report codes. pageTable lists the
 * pages in stepping order, with each page's place in the file. assessmentPages() and
 * assessmentFileOrder() turn that table, once, into static lists, and every function here uses the
 * same page index into them. writeAssessment() emits the header values and then the pages in file
 * order; readAssessment() walks the tokens back to the end of the root and hands each known page
 * element to a callback. PelkAssessmentRecord keeps one text list per page and serves
 * serialization and report text through these same functions.
 */
#include "assessment/pelk_assessment.h"

#include "assessment/page_descriptions.h"
#include "assessment/page_element.h"
#include "core/records/fixed_file_name.h"
#include "foundation/deserializer.h"
#include "foundation/serializer.h"

#include <algorithm>
#include <numeric>

namespace quarn {

namespace {

// These statuses are what readAssessment() returns when the token reader fails or the input closes
// more elements than it opened.
constexpr std::uint16_t kReadError = KZ::status_failure | 7;
constexpr std::uint16_t kClosedTooMuch = KZ::status_failure | 6;
// The input ended inside the element: the file was cut short.
constexpr std::uint16_t kInputCut = KZ::status_failure | KZ::Error_UnexpectedEOF;

struct PageEntry {
    const PageDescription& (*description)();
    // assessmentFileOrder() sorts on this. The places run 1 to 23 with no repeats, so the
    // resulting order does not depend on the sort being stable.
    int filePlace;  // the element's place among the pages in the file
};

// In the order the fitter steps through them. The file keeps two pages elsewhere:
// hip flexion after the foot structure, and the second Thomas test before the first.
const PageEntry pageTable[] = {
    {injuryHistoryPage, 1},
    {experiencePage, 2},
    {ischialTuberosityPage, 3},
    {kneelingForefootPage, 4},
    {footStructurePage, 5},
    {kneePositionPage, 7},
    {levelPelvisPage, 8},
    {spineCurvaturePage, 9},
    {scapularPositionPage, 10},
    {spinalFlexibilityPage, 11},
    {cervicalSpinePage, 12},
    {shoulderFlexionPage, 13},
    {footRotationPage, 14},
    {straightLegRaisePage, 15},
    {hipFlexionPage, 6},
    {ankleFlexionPage, 16},
    {legLengthDiscrepancyPage, 17},
    {tibialTuberosityPage, 18},
    {thomasTestITPage, 20},
    {thomasTestQuadHipPage, 19},
    {oneThirdKneeBendPage, 21},
    {coreStrengthPage, 22},
    {qAnglePage, 23},
};

// Decodes the element name as UTF-8 and compares it with each page's key in turn, returning -1 for
// a name no page owns.
int pageByKey(const KZ::string8& name) {
    const QString key = QString::fromUtf8(name.data(), static_cast<int>(name.size()));
    const auto& pages = assessmentPages();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i]->key == key) return static_cast<int>(i);
    return -1;
}

}  // namespace

const std::vector<const PageDescription*>& assessmentPages() {
    // Holds pointers to the function-local statics returned by each page accessor, so they stay
    // valid for the whole run.
    static const std::vector<const PageDescription*> pages = [] {
        std::vector<const PageDescription*> list;
        for (const PageEntry& entry : pageTable) list.push_back(&entry.description());
        return list;
    }();
    return pages;
}

const std::vector<int>& assessmentFileOrder() {
    static const std::vector<int> order = [] {
        // Indices 0 to 22 are sorted by file place. Hip flexion, index 14 with place 6, lands
        // right after foot structure, and the Thomas tests come out as index 19 then index 18.
        std::vector<int> indices(std::size(pageTable));
        std::iota(indices.begin(), indices.end(), 0);
        std::sort(indices.begin(), indices.end(),
                  [](int a, int b) { return pageTable[a].filePlace < pageTable[b].filePlace; });
        return indices;
    }();
    return order;
}

int routedPage(int code) {
    int best = -1;
    const auto& pages = assessmentPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const int first = pages[i]->firstRoutedCode;
        // A negative first code keeps a page out of routing. The strict greater-than keeps the
        // first of several pages that share a start. With the starts 81300, 81303, 81305 and
        // 81307, a code of 81306 goes to the page that starts at 81305.
        if (first >= 0 && first <= code && (best < 0 || first > pages[static_cast<std::size_t>(best)]->firstRoutedCode))
            best = static_cast<int>(i);
    }
    return best;
}

QString pelkAssessmentPath(const QString& sessionFolder) {
    // The separating slash is added here, so callers pass the folder without one.
    return findFixedFile(sessionFolder + QLatin1Char('/'), QStringLiteral("pelk.assessment"));
}

QString assessmentCodeText(int code, const PageValues& values) {
    const int page = routedPage(code);
    // A code below every page's start still yields text, through unknownParameterText().
    if (page < 0) return unknownParameterText(code);
    return pageCodeText(*assessmentPages()[static_cast<std::size_t>(page)], code, values(page));
}

KZ::status writeAssessment(KZ::serializer& out, const PageValues& values) {
    const KZ::status version = out.value_string("MajorVersion", "7");
    // A failing first write returns at once, before anything else is written.
    if (!version.is_okay()) return version;
    out.value_string("MinorVersion", "0");
    out.value_int("AssessmentType", 1);
    for (int page : assessmentFileOrder())
        writePageElement(out, *assessmentPages()[static_cast<std::size_t>(page)], values(page));
    return version;
}

KZ::status readAssessment(KZ::deserializer& in, const std::function<void(int page, KZ::deserializer& in)>& readPage) {
    // This is the depth on entry, inside the root. The root's closing drops it to one less, which
    // ends the read.
    const int rootDepth = in.depth();
    KZ::string8 name, text;
    for (;;) {
        switch (in.next_token(name, text)) {
            case KZ::token_error:
                return kReadError;
            case KZ::token_end:
                return kInputCut;
            case KZ::token_end_object:
                if (in.depth() == rootDepth - 1) return KZ::status_okay;
                if (in.depth() < rootDepth - 1) return kClosedTooMuch;
                break;  // an unknown element ended
            case KZ::token_begin_object: {
                const int page = pageByKey(name);
                // The callback must consume the page element through its end; the depth checks
                // above count on it.
                if (page >= 0)
                    readPage(page, in);
                else
                    in.log_error(KZ::Error_UnknownTag, name);
                break;
            }
            default:
                break;  // the version, the type and any other value at the root
        }
    }
}

PelkAssessmentRecord::PelkAssessmentRecord() : KZ::serializable_base("Assessment") {
    for (const PageDescription* page : assessmentPages()) {
        QStringList empty;
        // One empty text per described value, so each page's list lines up with the indices of
        // page->values, which deserialize() writes through.
        for (std::size_t i = 0; i < page->values.size(); ++i) empty << QString();
        values.push_back(empty);
    }
}

QString PelkAssessmentRecord::textOfParam(int code) const {
    return assessmentCodeText(code, [this](int page) { return values[static_cast<std::size_t>(page)]; });
}

KZ::status PelkAssessmentRecord::serialize(KZ::serializer& out) const {
    return writeAssessment(out, [this](int page) { return values[static_cast<std::size_t>(page)]; });
}

KZ::status PelkAssessmentRecord::deserialize(KZ::deserializer& in) {
    return readAssessment(in, [this](int index, KZ::deserializer& pageIn) {
        const PageDescription& page = *assessmentPages()[static_cast<std::size_t>(index)];
        QStringList& texts = values[static_cast<std::size_t>(index)];
        readPageElement(pageIn, page, [&](int value, const QString& text) {
            // value indexes page.values directly. A text that fails the check below leaves the
            // earlier, empty text in place.
            const PageValue& described = page.values[static_cast<std::size_t>(value)];
            // As on the page: a choice takes only the exact text of one of its options.
            if (described.kind == PageValue::Kind::Text || described.options.contains(text)) texts[value] = text;
        });
    });
}

}  // namespace quarn
