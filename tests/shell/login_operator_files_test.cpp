// The operator files of the application-data folder: the next free number, the
// default profile and the administrator.

#include "tests/shell/login_fixture.h"

#include <QDir>

namespace quarn::test {
namespace {

class OperatorFilesTest : public LoginTest {};

TEST_F(OperatorFilesTest, NextFileIsTheFirstFreeNumber) {
    const struct {
        std::vector<const char*> present;
        const char* expected;
    } cases[] = {
        {{}, "0.operator"},
        {{"0.operator", "2.operator", "a.txt", "b.txt", "c.txt"}, "1.operator"},
        // Every number below the folder's file count taken: the search goes on.
        {{"0.operator", "1.operator", "2.operator"}, "3.operator"},
        {{"1.operator", "Default_A_Operator"}, "0.operator"},
    };
    for (const auto& c : cases) {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QStringList names;
        for (const char* name : c.present) {
            putFile(name, "x");
            names << name;
        }
        EXPECT_EQ(firstFreeOperatorFileName(folder), c.expected) << names.join(",").toStdString();
    }
}

TEST_F(OperatorFilesTest, AFolderOfTheNumbersNameIsSkipped) {
    QDir().mkpath(folder + "0.operator");
    EXPECT_EQ(firstFreeOperatorFileName(folder), "1.operator");
    EXPECT_TRUE(operatorFileNames(folder).isEmpty());
}

TEST_F(OperatorFilesTest, DefaultProfileIsTheFirstMatchInNameOrderRegardlessOfCase) {
    EXPECT_EQ(defaultOperatorProfilePath(folder), "");
    putFile("Default_road_Operator", "x");
    putFile("default_aero_Operator", "x");  // the name's case must match
    putFile("Default_Kid_Operator", "x");
    QDir().mkpath(folder + "Default_A_Operator");  // a folder is no profile
    EXPECT_EQ(defaultOperatorProfilePath(folder), path("Default_Kid_Operator"));
}

TEST_F(OperatorFilesTest, AdministratorIsTheFirstExactAdmin) {
    UserOperator lower, first, second;
    lower.email = "admin";
    first.email = "Admin";
    second.email = "Admin";
    EXPECT_EQ(findAdministrator({&lower, &first, &second}), &first);
    EXPECT_EQ(findAdministrator({&lower}), nullptr);
    EXPECT_TRUE(isAdministratorName("aDmIn"));
    EXPECT_FALSE(isAdministratorName("Admin2"));
}

}  // namespace
}  // namespace quarn::test
