/*
 * Tests password hashing: PBKDF2-SHA256 against fixed vectors, the byte comparison, how verify
 * treats malformed stored strings and 32-digit legacy hex digests, and how UserOperator sets,
 * checks and changes its salted hash. A stored hash is a dollar-separated string whose first two
 * fields are the scheme name and the iteration count, as the startsWith check on
 * "pbkdf2-sha256$100000$" shows. LogCapture collects log lines while it lives, so the last test
 * can search every line written during the operator calls.
 */
#include "core/records/password_hash.h"
#include "core/records/user_operator.h"
#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

namespace quarn {
namespace {

using test::LogCapture;

// Each case gives a password, a salt, an iteration count and the expected 32-byte key as 64
// lowercase hex digits; toHex also gives lowercase, so the two compare directly.
TEST(Pbkdf2, MatchesKnownVectors) {
    struct Case {
        QByteArray password;
        QByteArray salt;
        int iterations;
        const char* hex;
    };
    // The last case sends its password through QString::fromUtf8 and back with toUtf8, so the key
    // must come from the UTF-8 bytes of non-ASCII text.
    const Case cases[] = {
        {"password", "salt", 1, "1205e6fc161dddfb14f8287977a37bcd63783cab6d92f937beb974ae29ac28af"},
        {"password", "salt", 2, "ae47278a53b4057655595c429dcdabb20d3bd8ece4dcaa1d80193424c1e15c69"},
        {"password", "salt", 4096, "c5e99f135ad1f1ab1a7a8b1647f2e6c444cbc2788dc83cdd2b05aa5405d79f43"},
        {QString::fromUtf8("p\xC3\xA4ssw\xC3\xB6rd").toUtf8(), "0123456789abcdef", 3,
         "4eb715cbc63e567eb330084f7ed25c9e3ec6f9b73f83054af23e0d0c2a6bf566"},
    };
    for (const Case& c : cases) {
        // Streaming the iteration count names the failing case, since the first three cases share
        // password and salt.
        EXPECT_EQ(password::pbkdf2Sha256(c.password, c.salt, c.iterations).toHex(), QByteArray(c.hex)) << c.iterations;
    }
}

// The inputs differ at the last byte, at the first byte, or only in length, and each must be
// unequal, so a comparison that stops early or stops at the shorter length fails here.
TEST(Pbkdf2, ConstantTimeEqualsComparesEveryByte) {
    EXPECT_TRUE(password::constantTimeEquals("abc", "abc"));
    EXPECT_FALSE(password::constantTimeEquals("abc", "abd"));
    EXPECT_FALSE(password::constantTimeEquals("xbc", "abc"));
    EXPECT_FALSE(password::constantTimeEquals("abc", "abcd"));
}

// Each string is broken in one way: empty, zero or non-numeric iterations, a salt with characters
// outside base64, a missing last field, a foreign scheme name, or one digit short of a legacy
// digest. Every one must give Wrong.
TEST(Pbkdf2, UnreadableStoredHashesNeverMatch) {
    const char* const stored[] = {
        "",
        "pbkdf2-sha256$0$c2FsdA==$AAAA",
        "pbkdf2-sha256$abc$c2FsdA==$AAAA",
        "pbkdf2-sha256$1$!!!$AAAA",
        "pbkdf2-sha256$1$c2FsdA==",
        "sha1$1$c2FsdA==$AAAA",
        "5ebe2294ecd0e0f08eab7690d2a6ee6",  // 31 digits: not a legacy hash
    };
    for (const char* s : stored) {
        EXPECT_EQ(password::verify("secret", s), password::Verdict::Wrong) << s;
    }
}

// A fresh UserOperator has no password and rejects every guess; setPassword works only while no
// password is set, and changePassword takes the new password first and the current one second.
TEST(OperatorPassword, SetCheckAndChangeUseSaltedHashes) {
    UserOperator op;
    EXPECT_TRUE(op.hasNoPassword());
    EXPECT_FALSE(op.checkPassword("anything"));
    ASSERT_TRUE(op.setPassword("first"));
    EXPECT_FALSE(op.hasNoPassword());
    EXPECT_TRUE(op.passwordHash().startsWith("pbkdf2-sha256$100000$"));
    EXPECT_FALSE(op.passwordHash().contains("first"));

    EXPECT_TRUE(op.checkPassword("first"));
    EXPECT_FALSE(op.checkPassword("First"));
    EXPECT_FALSE(op.checkPassword(""));

    const QByteArray before = op.passwordHash();
    EXPECT_FALSE(op.setPassword("second"));  // change, don't overwrite
    EXPECT_FALSE(op.changePassword("second", "wrong"));
    // A refused change leaves the stored hash byte for byte as it was.
    EXPECT_EQ(op.passwordHash(), before);
    ASSERT_TRUE(op.changePassword("second", "first"));
    EXPECT_TRUE(op.checkPassword("second"));
    EXPECT_FALSE(op.checkPassword("first"));
}

// makeHash must put a new salt into each call, so two hashes of the same secret must not match.
TEST(OperatorPassword, SameSecretGetsADifferentSaltEachTime) {
    EXPECT_NE(password::makeHash("same"), password::makeHash("same"));
}

// An empty password is refused both as a first password and as a new one, and neither refusal
// changes what is stored.
TEST(OperatorPassword, RefusesAnEmptyPassword) {
    UserOperator op;
    EXPECT_FALSE(op.setPassword(""));
    EXPECT_TRUE(op.hasNoPassword());
    ASSERT_TRUE(op.setPassword("kept"));
    EXPECT_FALSE(op.changePassword("", "kept"));
    EXPECT_TRUE(op.checkPassword("kept"));
}

// The legacy form is a bare 32-digit hex digest; verify accepts it in upper or lower case and
// answers RightLegacy, while the password itself still has to match exactly in case.
TEST(Pbkdf2, LegacyMd5HashesVerifyInEitherCase) {
    const QByteArray legacy = "5eb65d433a752f20d1da4eb86c784c8a";  // MD5 of "secret"
    EXPECT_EQ(password::verify("secret", legacy), password::Verdict::RightLegacy);
    EXPECT_EQ(password::verify("secret", legacy.toUpper()), password::Verdict::RightLegacy);
    EXPECT_EQ(password::verify("Secret", legacy), password::Verdict::Wrong);
}

// The log must name the operator by email but show no password, not even the fragment "Tr0ub", and
// none of the hash fields after the scheme and iteration count.
TEST(OperatorPassword, NeitherPasswordNorHashReachesTheLog) {
    LogCapture capture;
    UserOperator op;
    op.email = "fitter@example.com";
    ASSERT_TRUE(op.setPassword("Tr0ub4dor"));
    op.checkPassword("Tr0ub4dor");
    op.checkPassword("guess-Tr0ub");
    op.changePassword("N3wSecret", "Tr0ub4dor");
    op.setPassword("again");

    // With no captured line the loop below would pass without checking anything, so the test first
    // requires that logging happened.
    ASSERT_FALSE(capture.lines().isEmpty());
    // mid(2) skips the scheme name and iteration count, which every hash shares; the remaining
    // fields are the salt and the digest.
    const QList<QByteArray> hashParts = op.passwordHash().split('$');
    for (const QString& line : capture.lines()) {
        EXPECT_FALSE(line.contains("Tr0ub")) << line.toStdString();
        EXPECT_FALSE(line.contains("N3wSecret")) << line.toStdString();
        for (const QByteArray& part : hashParts.mid(2)) {
            // fromLatin1 leaves the field text unchanged, as the salt and digest fields are plain
            // ASCII.
            EXPECT_FALSE(line.contains(QString::fromLatin1(part))) << line.toStdString();
        }
    }
    EXPECT_TRUE(capture.lines().join('\n').contains("fitter@example.com"));
}

}  // namespace
}  // namespace quarn
