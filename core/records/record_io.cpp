/*
 * Helpers for reading and writing records: FieldWriter sends fields to a serializer and keeps the
 * status of the first write, RecordTokens walks the tokens of one record's element and stops at
 * its end, and MultiLineReader joins the "segment" values of a multi-line field with line feeds.
 */
#include "core/records/record_io.h"

namespace quarn {

void FieldWriter::take(KZ::status s) {
    // Only the first status is kept, so the writer's result is what its first write returned;
    // every later status is dropped.
    if (!started_) {
        started_ = true;
        status_ = s;
    }
}

void FieldWriter::text(const char* name, const QString& value) {
    bytes(name, toString8(value));
}

void FieldWriter::bytes(const char* name, const KZ::string8& value) {
    if (!stopped()) {
        take(out_.value_string(name, value));
    }
}

void FieldWriter::integer(const char* name, int value) {
    if (!stopped()) {
        take(out_.value_int(name, value));
    }
}

void FieldWriter::flag(const char* name, bool value, const char* yes, const char* no) {
    bytes(name, value ? yes : no);
}

void FieldWriter::multiLine(const char* name, const QString& value) {
    if (!stopped()) {
        take(out_.text(name, toString8(value)));
    }
}

void FieldWriter::object(const char* name, const KZ::serializable_base& record) {
    if (!stopped()) {
        take(out_.object(name, record));
    }
}

void FieldWriter::beginObject(const char* name) {
    if (!stopped()) {
        take(out_.begin_object(name));
    }
}

void FieldWriter::endObject() {
    if (!stopped()) {
        take(out_.end_object());
    }
}

void FieldWriter::beginList(const char* name) {
    if (!stopped()) {
        take(out_.begin_list(name));
    }
}

void FieldWriter::endList() {
    if (!stopped()) {
        take(out_.end_list());
    }
}

bool RecordTokens::next() {
    kind_ = in_.next_token_view(name_, value_);
    switch (kind_) {
        case KZ::token_error:
            status_ = KZ::status_failure | KZ::Error_UnknownTag;
            return false;
        case KZ::token_end:
            // The record's own element is still open: the input was cut short.
            status_ = KZ::status_failure | KZ::Error_UnexpectedEOF;
            return false;
        case KZ::token_end_object:
        case KZ::token_end_list: {
            // For example, with ownDepth_ 3, an end at depth 3 closes an inner element and the
            // walk goes on, depth 2 closes the record itself and ends in success, and anything
            // lower is a nesting mismatch.
            const int depth = in_.depth(-1);
            if (depth == ownDepth_ - 1) {
                status_ = KZ::status_okay;
                return false;
            }
            if (depth < ownDepth_ - 1) {
                status_ = KZ::status_failure | KZ::Error_NestMismatch;
                return false;
            }
            return true;
        }
        default:
            return true;
    }
}

void RecordTokens::skipElement() {
    in_.skip_to_depth(in_.depth(-1));
}

void MultiLineReader::start(QString* target) {
    target_ = target;
    first_ = true;
    target_->clear();
}

bool MultiLineReader::take(const RecordTokens& t) {
    // The end of the field's element stops collection and is consumed here, so segments read after
    // it change nothing.
    if (t.isEnd()) {
        target_ = nullptr;
        return true;
    }
    if (t.isValue() && t.is("segment")) {
        segment(t.text());
        return true;
    }
    // Any other token is left for the caller to handle.
    return false;
}

void MultiLineReader::segment(const QString& line) {
    if (target_ == nullptr) {
        return;
    }
    // Segments "a" and "b" give "a\nb": a line feed goes between lines, never before the first.
    if (!first_) {
        target_->append(QLatin1Char('\n'));
    }
    target_->append(line);
    first_ = false;
}

QString unknownCodeText(const char* who, int code) {
    // For who "Pose" and code 7 the text is "Pose Unknown Parameter code: 7".
    return QString::fromLatin1(who) + QStringLiteral(" Unknown Parameter code: ") + QString::number(code);
}

}  // namespace quarn
