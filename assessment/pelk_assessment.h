#pragma once
// The current-format assessment as a whole: its pages in the order the fitter
// steps through them, the session file "pelk.assessment" that holds them all and
// the routing of the report codes from 81000 up to the page that owns each. The
// activity page and the reports share this; the record below answers the codes
// from the file without any widget.

#include "assessment/page_description.h"
#include "foundation/serializable.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace quarn {

// The pages, in the order of the activity's title list.
const std::vector<const PageDescription*>& assessmentPages();

// The pages' indices in the order their elements stand in the file.
const std::vector<int>& assessmentFileOrder();

// The index of the page that answers `code`: the page with the highest first
// routed code at or below it; -1 for a code below every page's.
int routedPage(int code);

// The file's path in a session folder (ending without "/"): a file whose name
// differs only in letter case is taken as it is, so a copy from a system that
// ignores case is read and written in place.
QString pelkAssessmentPath(const QString& sessionFolder);

// One text per value of a page, as `PageDescription::values` lists them.
using PageValues = std::function<QStringList(int page)>;

// The text of a report code from the pages' values.
QString assessmentCodeText(int code, const PageValues& values);

// The record's fields: the format's version and type, then every page's element
// in file order, also a page never touched. The status of the first value.
KZ::status writeAssessment(KZ::serializer& out, const PageValues& values);

// Reads to the end of the root element. A page element is handed to `readPage`
// with the index of its page, which reads up to its end; any other element is
// logged as unknown and read through, so pages nested in it still count. Values
// at the root (the version and type) are skipped.
KZ::status readAssessment(KZ::deserializer& in, const std::function<void(int page, KZ::deserializer& in)>& readPage);

// The file's contents without pages: what the reports read.
class PelkAssessmentRecord : public KZ::serializable_base {
public:
    PelkAssessmentRecord();

    // By page, in the order of assessmentPages(); an unchosen option is empty.
    std::vector<QStringList> values;

    QString textOfParam(int code) const;

    KZ::status serialize(KZ::serializer& out) const override;
    KZ::status deserialize(KZ::deserializer& in) override;
};

}  // namespace quarn
