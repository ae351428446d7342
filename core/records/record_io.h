#pragma once
// Small pieces every record uses to write and read itself: text conversion, the
// rule that the first element's status decides a write, the end rules of a
// record's token loop, and multi-line texts read from "segment" values.

#include "foundation/deserializer.h"
#include "foundation/serializer.h"
#include "foundation/status.h"
#include "foundation/string8.h"

#include <QString>

#include <cmath>
#include <cstring>
#include <string_view>

namespace quarn {

// The largest coordinate (millimetres) a record file may hold: far beyond any
// tracker's reach, and small enough that distances, squares and products of
// coordinates stay finite. Every reader of positions takes a number that is not
// finite, or lies beyond this, as a value it cannot read.
constexpr double kMaxCoordinateMm = 1e6;
inline bool isReadableCoordinateMm(double mm) {
    return std::isfinite(mm) && std::fabs(mm) <= kMaxCoordinateMm;
}

inline KZ::string8 toString8(const QString& text) {
    return KZ::string8(text.toUtf8().toStdString());
}
inline QString toQString(const KZ::string8& text) {
    return QString::fromUtf8(text.data(), static_cast<int>(text.size()));
}

// Writes a record's elements in order. The first element written decides the
// result: when it fails, that status is the result and nothing more is written;
// later statuses are not looked at.
class FieldWriter {
public:
    explicit FieldWriter(KZ::serializer& out) : out_(out) {}

    void text(const char* name, const QString& value);
    void bytes(const char* name, const KZ::string8& value);
    void integer(const char* name, int value);
    void flag(const char* name, bool value, const char* yes, const char* no);
    void multiLine(const char* name, const QString& value);
    void object(const char* name, const KZ::serializable_base& record);
    void beginObject(const char* name);
    void endObject();
    void beginList(const char* name);
    void endList();

    // Okay, or the failure of the first element.
    KZ::status status() const { return status_; }
    bool stopped() const { return started_ && !status_.is_okay(); }

private:
    void take(KZ::status s);

    KZ::serializer& out_;
    KZ::status status_ = KZ::status_okay;
    bool started_ = false;
};

// The token loop of a record's deserialize. Made right after the caller has read
// the begin token of the record's element; next() gives every token the record
// should look at (values, nested begins and nested ends) and answers false once
// the record is over: its own element closed (okay), the input ended before it
// did (failure 5: a file cut short is no whole record), an end above its element
// (failure 6) or an error token (failure 7).
class RecordTokens {
public:
    explicit RecordTokens(KZ::deserializer& in) : in_(in), ownDepth_(in.depth(-1)) {}

    bool next();

    bool isValue() const { return kind_ == KZ::token_value; }
    bool isBegin() const { return kind_ == KZ::token_begin_object || kind_ == KZ::token_begin_list; }
    bool isEnd() const { return kind_ == KZ::token_end_object || kind_ == KZ::token_end_list; }
    // Whether the token's name is `name`. Most names differ in length, which is
    // looked at first (for a literal, it is known when this is compiled).
    bool is(std::string_view name) const {
        return name_.size() == name.size() && std::memcmp(name_.data(), name.data(), name.size()) == 0;
    }
    // The token's name and value as the reader gives them: views, valid until next().
    std::string_view nameView() const { return name_; }
    std::string_view valueView() const { return value_; }
    // Copies of them, made when asked for.
    const KZ::string8& name() const { return copied(name_, nameCopy_); }
    const KZ::string8& value() const { return copied(value_, valueCopy_); }
    QString text() const { return QString::fromUtf8(value_.data(), static_cast<int>(value_.size())); }

    // Reads past the rest of an element whose begin token was just given.
    void skipElement();

    KZ::status status() const { return status_; }

private:
    static const KZ::string8& copied(std::string_view text, KZ::string8& copy) {
        copy.assign(text.data(), text.size());
        return copy;
    }

    KZ::deserializer& in_;
    int ownDepth_;
    int kind_ = KZ::token_end;
    std::string_view name_;
    std::string_view value_;
    mutable KZ::string8 nameCopy_;
    mutable KZ::string8 valueCopy_;
    KZ::status status_ = KZ::status_okay;
};

// Collects a multi-line text from the "segment" values of its element. Starting
// a text empties it, so a text read twice is not doubled, and every segment
// after the first starts a new line, so leading and empty lines survive.
class MultiLineReader {
public:
    void start(QString* target);
    // Takes the tokens that belong to multi-line texts: an end token stops the text
    // being read, a "segment" value is appended to it (dropped when no text is
    // being read). False for every other token.
    bool take(const RecordTokens& t);

private:
    void segment(const QString& line);

    QString* target_ = nullptr;
    bool first_ = true;
};

// "<who> Unknown Parameter code: <code>", the answer to a report code a record
// does not know.
QString unknownCodeText(const char* who, int code);

}  // namespace quarn
