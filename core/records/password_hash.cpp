/*
 * Makes and checks password hashes: a new one is PBKDF2-HMAC-SHA256 of the UTF-8 password with a
 * random salt, stored with its scheme, iteration count and salt so that verify can recompute it.
 * verify tells a legacy MD5 value from the current form by its shape and compares either through
 * constantTimeEquals.
 */
#include "core/records/password_hash.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace quarn::password {

namespace {

const QByteArray kScheme = "pbkdf2-sha256";
constexpr int kSaltBytes = 16;

QByteArray randomSalt() {
    // Each of the 16 bytes comes from the system's random source and can take any of the 256
    // values.
    QByteArray salt(kSaltBytes, '\0');
    QRandomGenerator* random = QRandomGenerator::system();
    for (char& c : salt) {
        c = static_cast<char>(random->bounded(256));
    }
    return salt;
}

bool isLegacyMd5(const QByteArray& stored) {
    // Only exactly 32 hex digits in either case count as MD5; anything else goes to the PBKDF2
    // parse.
    if (stored.size() != 32) {
        return false;
    }
    for (char c : stored) {
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!hex) {
            return false;
        }
    }
    return true;
}

bool decodeBase64(const QByteArray& text, QByteArray& out) {
    const auto result = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    // A decode that fails or yields no bytes makes the stored value unreadable, so it verifies as
    // wrong.
    if (!result || result.decoded.isEmpty()) {
        return false;
    }
    out = result.decoded;
    return true;
}

bool verifyPbkdf2(const QByteArray& password, const QByteArray& stored) {
    const QList<QByteArray> parts = stored.split('$');
    // The value must split on "$" into exactly four parts with the known scheme first, then hold a
    // count of at least 1 and two non-empty base64 fields; anything else is Wrong.
    if (parts.size() != 4 || parts[0] != kScheme) {
        return false;
    }
    bool numberOk = false;
    const int iterations = parts[1].toInt(&numberOk);
    QByteArray salt;
    QByteArray expected;
    if (!numberOk || iterations < 1 || !decodeBase64(parts[2], salt) || !decodeBase64(parts[3], expected)) {
        return false;
    }
    // The key is recomputed with the stored salt and count, so hashes made with another iteration
    // count still verify.
    return constantTimeEquals(pbkdf2Sha256(password, salt, iterations), expected);
}

}  // namespace

QByteArray pbkdf2Sha256(const QByteArray& password, const QByteArray& salt, int iterations) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, password);
    // One output block is enough for a 32-byte key: U1 = HMAC(salt || INT(1)).
    mac.addData(salt);
    mac.addData(QByteArray("\x00\x00\x00\x01", 4));
    QByteArray u = mac.result();
    QByteArray key = u;
    // Each round hashes the previous block, keyed by the password, and folds it into the key by
    // XOR; with one iteration the key is U1 itself.
    for (int i = 1; i < iterations; ++i) {
        mac.reset();
        mac.addData(u);
        u = mac.result();
        for (int b = 0; b < key.size(); ++b) {
            key[b] = static_cast<char>(key[b] ^ u[b]);
        }
    }
    return key;
}

bool constantTimeEquals(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char difference = 0;
    for (int i = 0; i < a.size(); ++i) {
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return difference == 0;
}

QByteArray makeHash(const QString& password) {
    const QByteArray salt = randomSalt();
    const QByteArray key = pbkdf2Sha256(password.toUtf8(), salt, kIterations);
    return kScheme + '$' + QByteArray::number(kIterations) + '$' + salt.toBase64() + '$' + key.toBase64();
}

Verdict verify(const QString& password, const QByteArray& storedHash) {
    const QByteArray bytes = password.toUtf8();
    if (isLegacyMd5(storedHash)) {
        const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
        // MD5 hex output is lowercase, so the stored digits are lowered to accept either case.
        return constantTimeEquals(md5, storedHash.toLower()) ? Verdict::RightLegacy : Verdict::Wrong;
    }
    return verifyPbkdf2(bytes, storedHash) ? Verdict::Right : Verdict::Wrong;
}

}  // namespace quarn::password
