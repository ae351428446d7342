#pragma once
// Shared by the create and edit dialog tests: a fresh data root per test, a
// pinned clock, message boxes answered and recorded, records stored through
// their real files, and a way to make file writes fail even for root.

#include "core/app/global_data.h"
#include "core/records/bike_frame.h"
#include "core/records/record_io.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"
#include "platform/clock.h"
#include "platform/file_size_limit.h"
#include "platform/gui/message_box.h"
#include "tests/support/isolated_environment.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <sys/resource.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace quarn::test {

struct ShownBox {
    QString title;
    QString text;
};

// While alive, no file of this process may grow past 0 bytes, so every record
// write fails; making and renaming folders still works.
class FileWritesFail {
public:
    FileWritesFail() {
        platform::ignoreFileSizeSignal();
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit none = saved;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FileWritesFail() { setrlimit(RLIMIT_FSIZE, &saved); }
    FileWritesFail(const FileWritesFail&) = delete;
    FileWritesFail& operator=(const FileWritesFail&) = delete;

private:
    rlimit saved{};
};

inline QPushButton* dialogButton(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return nullptr;
}

inline QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
}

// The sub-folder names of a folder, sorted.
inline QStringList folderNames(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The lines of a record file as the program writes them: CR LF after each.
inline QString recordText(std::initializer_list<const char*> lines) {
    QString out;
    for (const char* line : lines) out += QString::fromUtf8(line) + QStringLiteral("\r\n");
    return out;
}

const QString invalidFileNameText = QStringLiteral(
    "Invalid characters in filename, the following characters can not be used in a filename  / \\ : * ? \" < > | ");

// The "File Write Error" box's text for a write of `file` that failed for `reason`.
inline QString fileWriteErrorText(const QString& file, const QString& reason) {
    return QStringLiteral(
               "Error writing to file, the file may be open, or there may be invalid characters in the filename.\n"
               "Could not write \"%1\": %2")
        .arg(file, reason);
}

class DialogsTest : public IsolatedTest, public platform::ClockSeam {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        platform::setClockSeam(this);
        platform::setMessageBoxAnswerer(
            [this](const QString& title, const QString& text, QMessageBox::StandardButtons) {
                boxes.push_back({title, text});
                return int(answer);
            });
        GlobalData* data = GlobalData::instance();
        data->activeSession = nullptr;
        data->currentOperator = &fitter;
        fitter.firstName = QStringLiteral("Fay");
        fitter.lastName = QStringLiteral("Fitter");
        fitter.email = QStringLiteral("fay@studio.example");
        root = GlobalData::dataRootFolder();
    }

    void TearDown() override {
        GlobalData* data = GlobalData::instance();
        data->activeSession = nullptr;
        data->currentOperator = nullptr;
        platform::setMessageBoxAnswerer({});
        platform::setClockSeam(nullptr);
        IsolatedTest::TearDown();
    }

    std::int64_t monotonicMs() override { return 0; }
    void sleepMs(int) override {}
    QDateTime currentDateTime() override { return now; }

    // Writes a record as `fileName` into `folder`, making the folder first.
    static void store(KZ::serializable_base& record, const QString& folder, const char* fileName) {
        ASSERT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
        record.set_file_name(toString8(folder + QLatin1Char('/') + QLatin1String(fileName)));
        ASSERT_TRUE(record.write_file().is_okay());
    }

    QString path(const QString& relative) const { return root + relative; }
    QString filePath(const KZ::serializable_base& record) const { return toQString(record.file_name()); }

    QStringList boxTitles() const {
        QStringList titles;
        for (const ShownBox& b : boxes) titles << b.title;
        return titles;
    }

    QDateTime now{QDate(2026, 6, 15), QTime(9, 30), Qt::UTC};
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::vector<ShownBox> boxes;
    UserOperator fitter;
    QString root;  // the data root, with a trailing "/"
};

}  // namespace quarn::test
