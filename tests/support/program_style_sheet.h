#pragma once
// The program's own style sheet on the test application while alive, so a
// widget is drawn as the fitter sees it; the plain look comes back after.

#include "resources/resources.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>

namespace quarn::test {

class ProgramStyleSheet {
public:
    ProgramStyleSheet() {
        initResources();
        QFile sheet(QStringLiteral(":/QSS/style.qss"));
        EXPECT_TRUE(sheet.open(QIODevice::ReadOnly)) << "no style sheet among the resources";
        qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
    ~ProgramStyleSheet() { qApp->setStyleSheet(QString()); }
    ProgramStyleSheet(const ProgramStyleSheet&) = delete;
    ProgramStyleSheet& operator=(const ProgramStyleSheet&) = delete;
};

}  // namespace quarn::test
