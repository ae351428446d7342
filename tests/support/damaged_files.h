#pragma once
// Copies of a whole record file, damaged the ways a file that does not read
// whole is found on disk, for tests of the pages and lists that meet one.

#include <QByteArray>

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

}  // namespace quarn::test
