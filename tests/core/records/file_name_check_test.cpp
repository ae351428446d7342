/*
 * Tests the checks that decide whether user-typed text may become a single file or folder name,
 * and the helpers that build paths from such names. fileNameProblem() reports one FileNameProblem
 * per name, and isValidFileName() returns true exactly when that problem is None. childPath()
 * turns refused names into empty text, while siblingFolderExists() and folderOfFile() look at real
 * folders. The disk tests run inside an isolated scratch folder.
 */
#include "core/records/file_name_check.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>

#include <filesystem>
#include <fstream>

namespace quarn {
namespace {

// One table row: a label that is printed when a check fails, the name under test, and the single
// problem expected for it.
struct NameCase {
    const char* label;
    QString name;
    FileNameProblem problem;
};

// Length is counted in UTF-8 bytes, not characters. 255 ASCII letters pass and 256 fail. 128
// two-byte letters also make 256 bytes, so they fail too. Where a name has two faults, the table
// fixes which one is reported. "../x" starts with a dot but is reported for its slash. Three dots
// count as a leading dot, not a dot name. A name of only blanks is reported as outer blanks, not
// as empty.
TEST(FileNameCheck, NamesAcceptedAndRefused) {
    const NameCase cases[] = {
        {"e-mail", QStringLiteral("ann.smith@example.com"), FileNameProblem::None},
        {"bike name", QStringLiteral("Alpha_Beta_2016_56_Road"), FileNameProblem::None},
        {"inner blanks and dots", QStringLiteral("First fit. Part 2"), FileNameProblem::None},
        {"leading dot", QStringLiteral(".hidden"), FileNameProblem::LeadingDot},
        {"three dots", QStringLiteral("..."), FileNameProblem::LeadingDot},
        {"255 bytes", QString(255, QLatin1Char('a')), FileNameProblem::None},
        {"256 bytes", QString(256, QLatin1Char('a')), FileNameProblem::TooLong},
        {"128 two-byte letters", QString(128, QChar(0x00FC)), FileNameProblem::TooLong},
        {"non-Latin", QStringLiteral("Jürgen Æsir 自行车"), FileNameProblem::None},
        {"empty", QString(), FileNameProblem::Empty},
        {"dot", QStringLiteral("."), FileNameProblem::DotName},
        {"dot dot", QStringLiteral(".."), FileNameProblem::DotName},
        {"slash", QStringLiteral("a/b"), FileNameProblem::ForbiddenCharacter},
        {"backslash", QStringLiteral("a\\b"), FileNameProblem::ForbiddenCharacter},
        {"colon", QStringLiteral("a:b"), FileNameProblem::ForbiddenCharacter},
        {"asterisk", QStringLiteral("a*"), FileNameProblem::ForbiddenCharacter},
        {"question mark", QStringLiteral("why?"), FileNameProblem::ForbiddenCharacter},
        {"double quote", QStringLiteral("\"q\""), FileNameProblem::ForbiddenCharacter},
        {"less-than", QStringLiteral("a<b"), FileNameProblem::ForbiddenCharacter},
        {"greater-than", QStringLiteral("a>b"), FileNameProblem::ForbiddenCharacter},
        {"vertical bar", QStringLiteral("a|b"), FileNameProblem::ForbiddenCharacter},
        {"parent escape", QStringLiteral("../x"), FileNameProblem::ForbiddenCharacter},
        {"newline", QStringLiteral("a\nb"), FileNameProblem::ControlCharacter},
        {"tab", QStringLiteral("a\tb"), FileNameProblem::ControlCharacter},
        {"NUL", QString(QChar(0)) + QStringLiteral("a"), FileNameProblem::ControlCharacter},
        {"DEL", QStringLiteral("a\x7f"), FileNameProblem::ControlCharacter},
        {"leading blank", QStringLiteral(" a"), FileNameProblem::OuterBlank},
        {"trailing blank", QStringLiteral("a "), FileNameProblem::OuterBlank},
        {"only blanks", QStringLiteral("   "), FileNameProblem::OuterBlank},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(fileNameProblem(c.name), c.problem) << c.label;
        EXPECT_EQ(isValidFileName(c.name), c.problem == FileNameProblem::None) << c.label;
    }
}

// The text is meant for a message. Each of the nine forbidden characters is preceded by a blank,
// and one more blank ends the text: 9 × 2 + 1 = 19 characters.
TEST(FileNameCheck, ListsTheForbiddenCharactersForTheMessage) {
    EXPECT_EQ(forbiddenFileNameCharacters(), QStringLiteral(" / \\ : * ? \" < > | "));
    EXPECT_EQ(forbiddenFileNameCharacters().size(), 19);
}

// Trailing and doubled slashes in the parent are normalised away, and inner dots as in a..b are
// allowed. Each refused name gives empty text instead of a joined path.
TEST(FileNameCheck, ChildPathStaysDirectlyInsideItsParent) {
    EXPECT_EQ(childPath(QStringLiteral("/data/root/"), QStringLiteral("ann@example.com")),
              QStringLiteral("/data/root/ann@example.com"));
    EXPECT_EQ(childPath(QStringLiteral("/data//root"), QStringLiteral("a..b")), QStringLiteral("/data/root/a..b"));
    for (const char* bad : {"..", ".", "a/b", "../b", "", " a"}) {
        EXPECT_TRUE(childPath(QStringLiteral("/data/root"), QString::fromUtf8(bad)).isEmpty()) << bad;
    }
}

class SiblingFolderTest : public test::IsolatedTest {
protected:
    // Builds a parent holding a mixed-case folder, a second folder and a plain file. This lets
    // lookups be tested for letter case, for exact names, and for files versus folders.
    void SetUp() override {
        IsolatedTest::SetUp();
        parent = QString::fromStdString(scratch().string());
        std::filesystem::create_directories(scratch() / "Ann@Example.com");
        std::filesystem::create_directories(scratch() / "Other");
        std::ofstream((scratch() / "plain.txt").string()) << "x";
    }
    QString parent;
};

// Matching ignores letter case but not length, so a name one letter short of an existing folder is
// not found.
TEST_F(SiblingFolderTest, FindsFoldersInAnyLetterCase) {
    EXPECT_TRUE(siblingFolderExists(parent, QStringLiteral("ann@example.com")));
    EXPECT_TRUE(siblingFolderExists(parent, QStringLiteral("ANN@EXAMPLE.COM")));
    EXPECT_FALSE(siblingFolderExists(parent, QStringLiteral("ann@example.co")));
    // Files are not folders, and a missing parent holds nothing.
    EXPECT_FALSE(siblingFolderExists(parent, QStringLiteral("plain.txt")));
    EXPECT_FALSE(siblingFolderExists(parent + QStringLiteral("/missing"), QStringLiteral("Other")));
    // An empty parent is not the working folder.
    const QString working = QDir::currentPath();
    // Moving into the folder that does hold Other is what gives the next check its meaning. The
    // previous working folder is put back afterwards so later tests see it unchanged.
    QDir::setCurrent(parent);
    EXPECT_FALSE(siblingFolderExists(QString(), QStringLiteral("Other")));
    QDir::setCurrent(working);
}

// Passing the record's own folder path removes that folder from the match, with or without a
// trailing slash. A spelling of that path that differs only in case does not remove it, and other
// folders still match.
TEST_F(SiblingFolderTest, TheRecordsOwnFolderIsNoDuplicate) {
    const QString own = parent + QStringLiteral("/Ann@Example.com");
    EXPECT_FALSE(siblingFolderExists(parent, QStringLiteral("ann@example.com"), own));
    EXPECT_FALSE(siblingFolderExists(parent, QStringLiteral("ann@example.com"), own + QStringLiteral("/")));
    // Only the exact path counts as the own folder.
    EXPECT_TRUE(
        siblingFolderExists(parent, QStringLiteral("ann@example.com"), parent + QStringLiteral("/ann@example.com")));
    EXPECT_TRUE(siblingFolderExists(parent, QStringLiteral("other"), own));
}

// A relative file path is resolved against the working folder. An empty path gives empty text, not
// the working folder.
TEST(FileNameCheck, FolderOfFileIsAbsoluteWithoutTrailingSlash) {
    EXPECT_EQ(folderOfFile(QStringLiteral("/data/root/a@b/info.client")), QStringLiteral("/data/root/a@b"));
    EXPECT_EQ(folderOfFile(QStringLiteral("rel/info.bike")), QDir::currentPath() + QStringLiteral("/rel"));
    EXPECT_TRUE(folderOfFile(QString()).isEmpty());
}

}  // namespace
}  // namespace quarn
