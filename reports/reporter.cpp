#include "reports/reporter.h"

#include "foundation/fstream8.h"
#include "foundation/string8.h"

#include <QByteArray>
#include <QDebug>

#include <cerrno>
#include <climits>
#include <cstring>

namespace quarn {

const char* const reporter::templateCannotBeOpened = "A template file for this report cannot be opened.";
const char* const reporter::reportCannotBeOpened = "The report file cannot be opened.";
const char* const reporter::reportGeneratedAnError = "Creating the report file generated an error.";

namespace {

// The failure of `operation` on `file` with the system's reason; a stream that
// failed without setting errno gets the generic input/output error.
KZ::file_result systemFailure(const KZ::path_parts& file, const char* operation) {
    return KZ::file_result::from_errno(file.full_path(), operation, errno != 0 ? errno : EIO);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' || c == '\n';
}

// The code of a tag whose text runs from `text` to `end`: leading blanks, an
// optional sign, then decimal digits up to the first other character (0 without
// digits). A code too long for an int is clamped to the int range.
int tagCode(const char* text, const char* end) {
    while (text < end && isBlank(*text)) ++text;
    bool negative = false;
    if (text < end && (*text == '+' || *text == '-')) negative = *text++ == '-';
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; text < end && *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + (*text - '0');
        if (value > limit) value = limit;  // stays clamped while digits follow
    }
    return static_cast<int>(negative ? -value : value);
}

// Writes `text` in UTF-8 up to its first NUL character.
void writeParamText(std::ostream& out, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    out.write(bytes.constData(), static_cast<std::streamsize>(std::strlen(bytes.constData())));
}

// Writes one template line with its tags replaced, then a line end.
void fillLine(std::ostream& out, const KZ::string8& line, reporter& writer) {
    const char* written = line.data();
    const char* const end = line.data() + line.size();
    while (written < end) {
        const char* tilde =
            static_cast<const char*>(std::memchr(written, '~', static_cast<std::size_t>(end - written)));
        if (tilde == nullptr) {
            out.write(written, end - written);
            break;
        }
        if (tilde + 1 < end && tilde[1] == '~') {
            out.write(written, tilde + 1 - written);
            written = tilde + 2;
            continue;
        }
        out.write(written, tilde - written);
        const char* tagEnd = static_cast<const char*>(std::memchr(tilde, ';', static_cast<std::size_t>(end - tilde)));
        if (tagEnd == nullptr) tagEnd = end;
        writeParamText(out, writer.textOfParam(tagCode(tilde + 1, tagEnd)));
        written = tagEnd == end ? end : tagEnd + 1;
    }
    out.put('\n');
}

}  // namespace

reporter::reporter(const KZ::path_parts& templatePath) : templatePath_(templatePath) {}

reporter::~reporter() = default;

void reporter::fail(const QString& message) {
    qWarning().noquote() << message;
    if (failure_.isEmpty()) failure_ = message;
}

QString reporter::failureText(const KZ::file_result& failure) {
    const char* meaning = failure.operation() == "open"     ? templateCannotBeOpened
                          : failure.operation() == "create" ? reportCannotBeOpened
                                                            : reportGeneratedAnError;
    return QString::fromUtf8(meaning) + QLatin1Char(' ') + QString::fromUtf8(failure.text().c_str());
}

KZ::file_result reporter::createReport(const KZ::path_parts& outputPath) {
    errno = 0;
    KZ::ifstream8 in(templatePath_.full_path());
    if (!in.good()) return systemFailure(templatePath_, "open");
    errno = 0;
    KZ::ofstream8 out(outputPath.full_path(), std::ios::out | std::ios::trunc);
    if (!out.good()) return systemFailure(outputPath, "create");

    KZ::string8 line;
    for (;;) {
        KZ::read_until(in, line, '\n');
        // The end of the file ends the last line (a last line without LF is one too);
        // a read that fails anywhere else is an error.
        const bool atEnd = in.fail() && in.eof() && !in.bad();
        if (!in.good() && !atEnd) return systemFailure(templatePath_, "read");
        if (atEnd && line.empty()) break;
        errno = 0;
        fillLine(out, line, *this);
        // A write that failed (a full disk) must not pass for a finished page.
        if (!out.good()) return systemFailure(outputPath, "write");
        if (atEnd) break;
    }
    errno = 0;
    out.close();
    return out.good() ? KZ::file_result() : systemFailure(outputPath, "write");
}

}  // namespace quarn
