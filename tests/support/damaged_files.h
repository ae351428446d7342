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

// The whole file emptied (a full disk), and with the first letter of its root
// element's name changed (a flipped bit).
inline std::vector<DamagedForm> damagedForms(const QByteArray& whole) {
    QByteArray garbled = whole;
    const int at = garbled.indexOf('<') + 1;
    const auto letter = static_cast<unsigned char>(garbled[at]);
    garbled[at] = static_cast<char>(std::isupper(letter) ? std::tolower(letter) : std::toupper(letter));
    return {{"emptied", QByteArray()}, {"root name garbled", garbled}};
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
