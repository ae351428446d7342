#pragma once
// Password hashes as the operator record stores them.
//
// New hashes are "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>" with
// a random 16-byte salt. A stored value of 32 hexadecimal digits is an MD5 hash
// from older installations: it still verifies, and the caller replaces it with
// the new form once the password is known to be right. Hashes are compared in
// constant time. Nothing here logs.

#include <QByteArray>
#include <QString>

namespace quarn::password {

constexpr int kIterations = 100000;

// A new salted hash of the password in the stored form above.
QByteArray makeHash(const QString& password);

enum class Verdict {
    Wrong,        // no hash, an unreadable hash, or another password
    Right,        // matches a hash in the current form
    RightLegacy,  // matches an MD5 hash that should be replaced
};

Verdict verify(const QString& password, const QByteArray& storedHash);

// PBKDF2 with HMAC-SHA256 and a 32-byte result.
QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations);

bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

}  // namespace quarn::password
