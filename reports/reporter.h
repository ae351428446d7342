#pragma once
// Fills one HTML report template for one report page.
//
// A template is HTML with parameter tags where values go: "~", a decimal code and
// ";". A page writer derives from `reporter` and answers the codes its page uses;
// the filler copies the template line by line into the page's HTML file, each tag
// replaced by the writer's text for its code. Texts are written as they come: the
// writers make them HTML-safe.

#include "foundation/failure.h"
#include "foundation/path_parts.h"

#include <QString>

namespace quarn {

class reporter {
public:
    // What a failed createReport means, by its operation: the template could not
    // be opened ("open": nothing was written), the report file could not be made
    // ("create"), or reading or writing failed on the way ("read", "write": the
    // file keeps what was written).
    static const char* const templateCannotBeOpened;
    static const char* const reportCannotBeOpened;
    static const char* const reportGeneratedAnError;

    explicit reporter(const KZ::path_parts& templatePath);
    virtual ~reporter();

    const KZ::path_parts& templatePath() const { return templatePath_; }

    // The text of one parameter code. Asked once for every tag, in file order, so a
    // code standing twice is asked twice (a writer may draw a picture in it).
    virtual QString textOfParam(int code) = 0;

    // Writes the filled template to `outputPath` (replacing it): the UTF-8
    // byte-order mark, then every template line followed by CR LF. Success when
    // the whole file was written, else the file, the operation and the reason.
    KZ::file_result createReport(const KZ::path_parts& outputPath);

    // The text of a failed createReport: one of the three texts above, then the
    // file and the reason.
    static QString failureText(const KZ::file_result& failure);

    // What the writer could not do for its page (a record file it could not read,
    // a picture it could not write), naming the file; empty when nothing failed.
    // A page with a failure is not fit to show.
    const QString& failure() const { return failure_; }

protected:
    // Keeps the first failure and logs every one.
    void fail(const QString& message);

private:
    KZ::path_parts templatePath_;
    QString failure_;
};

}  // namespace quarn
