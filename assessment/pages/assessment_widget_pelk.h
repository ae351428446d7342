#pragma once
// One page of the current-format assessment, built from its description: the
// form with its pictures, option groups and text fields, the page's element of the
// assessment file, its report codes and its help dialog. Every page of the
// assessment is this widget with another description.

#include "assessment/page_description.h"
#include "foundation/serializable.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace quarn {

class AspectRatioPixmapWidget;
class QButtonGroupClearable;

class AssessmentWidgetPelk : public QWidget, public KZ::serializable_base {
    Q_OBJECT

public:
    // The description must outlive the page.
    explicit AssessmentWidgetPelk(const PageDescription& page, QWidget* parent = nullptr);
    ~AssessmentWidgetPelk() override;
    AssessmentWidgetPelk(const AssessmentWidgetPelk&) = delete;
    AssessmentWidgetPelk& operator=(const AssessmentWidgetPelk&) = delete;

    // The translated title the activity lists the page under.
    QString title() const { return title_; }
    const PageDescription& description() const { return page_; }

    // The report text of a code, from what the page shows now. The two further
    // numbers are handed on by the activity and not used.
    QString textOfParam(int code, int = 1, int = 1) const;

    // One text per value of the description: the checked option's text (empty
    // when none) or the field's text.
    QStringList values() const;

    KZ::status serialize(KZ::serializer& out) const override;
    KZ::status deserialize(KZ::deserializer& in) override;

    // The widgets of a value, by its index in the description; null when the
    // value is not of that kind or holds no such option.
    QAbstractButton* optionButton(int value, const QString& option) const;
    QButtonGroup* optionGroup(int value) const;
    QLineEdit* textField(int value) const;
    AspectRatioPixmapWidget* picture(int index) const;

signals:
    // The fitter changed a value: a click on an option, or any change of a field's
    // text (also while reading the file).
    void signalModified();

public slots:
    // Shows the page's help until the fitter closes it.
    void slotHelpButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString translated(const QString& text) const;
    void createValueWidgets();
    void buildForm();
    void loadPictures();
    void buildOptionGroups();
    void applyStoredValue(int value, const QString& text);
    // Checks the option a measured number decides.
    void applyMeasurement(const MeasurementRule& rule, const QString& text);

    const PageDescription& page_;
    QString title_;
    std::vector<AspectRatioPixmapWidget*> pictures_;
    std::vector<std::vector<QPushButton*>> buttons_;           // by value; empty for a text field
    std::vector<std::unique_ptr<QButtonGroupClearable>> groups_;  // by value; null for a text field
    std::vector<QLineEdit*> fields_;                            // by value; null for a choice
};

}  // namespace quarn
