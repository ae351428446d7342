#pragma once
// Copies of a whole record file, damaged the ways a file that does not read
// whole is found on disk, for tests of the pages and lists that meet one.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cctype>
#include <vector>

namespace quarn::test {

struct DamagedForm {
    const char* name;
    QByteArray bytes;
};

// Where the first value at or after `from` begins: the byte after a start
// tag's ">" that is followed by text of at least two bytes; -1 when none.
inline int firstValueFrom(const QByteArray& whole, int from) {
    for (int close = whole.indexOf('>', from); close >= 0; close = whole.indexOf('>', close + 1)) {
        const int open = whole.lastIndexOf('<', close);
        const int next = whole.indexOf('<', close + 1);
        if (open < 0 || next < 0) return -1;
        const bool startTag = whole[open + 1] != '/' && whole[close - 1] != '/';
        const QByteArray text = whole.mid(close + 1, next - close - 1);
        if (startTag && text.size() >= 2 && !text.trimmed().isEmpty()) return close + 1;
    }
    return -1;
}

// The whole file emptied (a full disk), with the first letter of its root
// element's name changed (a flipped bit), and cut short (a pulled stick): at the
// line end halfway through, and inside a value (the first after halfway, else
// the first of the file).
inline std::vector<DamagedForm> damagedForms(const QByteArray& whole) {
    QByteArray garbled = whole;
    const int at = garbled.indexOf('<') + 1;
    const auto letter = static_cast<unsigned char>(garbled[at]);
    garbled[at] = static_cast<char>(std::isupper(letter) ? std::tolower(letter) : std::toupper(letter));
    const int lineEnd = whole.indexOf('\n', whole.size() / 2) + 1;
    int value = firstValueFrom(whole, lineEnd);
    if (value < 0) value = firstValueFrom(whole, 0);
    std::vector<DamagedForm> forms = {
        {"emptied", QByteArray()}, {"root name garbled", garbled}, {"cut at a line end", whole.left(lineEnd)}};
    if (value >= 0) forms.push_back({"cut inside a value", whole.left(value + 1)});
    return forms;
}

// The file's bytes; "<missing>" when it cannot be opened.
inline QByteArray bytesAt(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Replaces the file's bytes; false when it cannot be written.
inline bool putBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace quarn::test
