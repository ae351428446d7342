#pragma once
// A page of the assessment under test: clicks by stored name and option, what
// the page writes, and reading an element into it.

#include "assessment/pages/assessment_widget_pelk.h"
#include "resources/resources.h"
#include "tests/assessment/element_io.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QTest>

namespace quarn {

class AssessmentPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { initResources(); }

    // Clicks the option of the value stored under `key`.
    static void click(AssessmentWidgetPelk& page, const QString& key, const QString& option) {
        QAbstractButton* button = page.optionButton(page.description().valueIndex(key), option);
        ASSERT_NE(button, nullptr) << key.toStdString() << " " << option.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    static QList<QAbstractButton*> buttonsOf(AssessmentWidgetPelk& page, const QString& key) {
        return page.optionGroup(page.description().valueIndex(key))->buttons();
    }

    static QString checkedText(AssessmentWidgetPelk& page, const QString& key) {
        QAbstractButton* checked = page.optionGroup(page.description().valueIndex(key))->checkedButton();
        return checked ? checked->text() : QString();
    }

    static test::NamedValues written(const AssessmentWidgetPelk& page) {
        return test::valuesOf(test::writtenXml([&](KZ::serializer& out) { EXPECT_TRUE(page.serialize(out).is_okay()); }));
    }

    static KZ::status read(AssessmentWidgetPelk& page, const std::string& xml) {
        return test::readFirstElement(xml, [&](KZ::deserializer& in) { return page.deserialize(in); });
    }
};

}  // namespace quarn
