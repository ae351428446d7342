#pragma once
// Shared by the login and start-up tests: a fresh application-data folder per
// test, message boxes answered and recorded, the program's end recorded instead
// of taken, operator files made through the records, and scripted answers to the
// modal dialogs the code under test opens.

#include "core/app/global_data.h"
#include "core/records/operator_files.h"
#include "core/records/record_io.h"
#include "core/records/user_operator.h"
#include "platform/gui/message_box.h"
#include "shell/login_dialog.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/screen_reader_names.h"
#include "tests/tracker/sim/simulated_tracker.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quarn::test {

namespace fs = std::filesystem;

struct ShownMessage {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Runs one step for each new modal dialog that comes up, in order. A dialog that
// comes up after the last step is rejected and fails the test, so no test hangs.
class ModalScript {
public:
    using Step = std::function<void(QDialog*)>;

    ModalScript() {
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [this] { poll(); });
        timer.start();
    }
    void then(Step step) { steps.push_back(std::move(step)); }
    bool finished() const { return steps.empty(); }

private:
    void poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog == current) return;
        current = dialog;
        if (steps.empty()) {
            ADD_FAILURE() << "unexpected dialog " << dialog->metaObject()->className();
            dialog->reject();
            return;
        }
        Step step = std::move(steps.front());
        steps.pop_front();
        step(dialog);
    }

    QTimer timer;
    QPointer<QDialog> current;
    std::deque<Step> steps;
};

inline QLineEdit* field(QWidget* parent, const char* name) {
    auto* found = parent->findChild<QLineEdit*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline QPushButton* button(QWidget* parent, const QString& text) {
    for (QPushButton* b : parent->findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

// A step answering the first-run password question, which opens over the
// login and reads whole to a screen reader.
inline ModalScript::Step submitPasswords(const QString& password, const QString& confirmation) {
    return [=](QDialog* dialog) {
        EXPECT_NE(dialog->parentWidget(), nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Administrator Password"));
        for (const std::string& fault : namingFaults(*dialog)) ADD_FAILURE() << fault;
        field(dialog, "newPassword")->setText(password);
        field(dialog, "confirmPassword")->setText(confirmation);
        button(dialog, QStringLiteral("Submit"))->click();
    };
}

class LoginTest : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        folder = QString::fromStdString((dataHome() / "Morvane" / "Quarn").string()) + "/";
        std::filesystem::create_directories(folder.toStdString());
        GlobalData* data = GlobalData::instance();
        savedFolder = data->appDataFolder;
        data->appDataFolder = folder;
        data->currentOperator = nullptr;
        platform::setMessageBoxAnswerer([this](const platform::MessageBoxRequest& box) {
            messages.push_back({box.title, box.text, box.icon});
            return int(QMessageBox::Ok);
        });
        setProgramEnd([this](int code) { endedWith = code; });
        noSerialPorts = std::make_unique<ScopedSerialPorts>(std::vector<std::string>{});
    }

    void TearDown() override {
        GlobalData::instance()->tracker.close();
        noSerialPorts.reset();
        setProgramEnd({});
        platform::setMessageBoxAnswerer({});
        GlobalData::instance()->currentOperator = nullptr;
        GlobalData::instance()->appDataFolder = savedFolder;
        IsolatedTest::TearDown();
    }

    QString path(const QString& name) const { return folder + name; }

    // Writes an operator file through the records; an empty password leaves none.
    void writeOperator(const QString& fileName, const QString& loginName, const QString& password = QString()) {
        UserOperator op;
        op.email = loginName;
        op.firstName = loginName + QStringLiteral(" first");
        if (!password.isEmpty()) {
            ASSERT_TRUE(op.setPassword(password));
        }
        op.set_file_name(toString8(path(fileName)));
        ASSERT_TRUE(op.write_file().is_okay());
    }

    void putFile(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QByteArray fileBytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The operator as its file holds it now.
    std::unique_ptr<UserOperator> stored(const QString& name) const {
        auto op = std::make_unique<UserOperator>();
        EXPECT_TRUE(readOperatorFile(*op, path(name))) << name.toStdString();
        return op;
    }

    std::filesystem::perms modeOf(const QString& name) const {
        return std::filesystem::status(path(name).toStdString()).permissions() & std::filesystem::perms::mask;
    }

    QStringList messageTexts() const {
        QStringList texts;
        for (const ShownMessage& m : messages) texts << m.text;
        return texts;
    }

    QString folder;
    QString savedFolder;
    std::vector<ShownMessage> messages;
    std::optional<int> endedWith;
    // The tracker front finds no tracker unless a test puts a simulated one on a port.
    std::unique_ptr<ScopedSerialPorts> noSerialPorts;
};

}  // namespace quarn::test
