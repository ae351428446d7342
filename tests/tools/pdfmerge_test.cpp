// The pdfmerge program as the report pipeline runs it: a list file and an output.
#include "foundation/temporary_file.h"
#include "tests/support/isolated_environment.h"
#include "tests/support/outside_programs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <QFileSystemWatcher>
#include <QProcess>
#include <QSignalSpy>

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quarn::test {
namespace {

// Gives each test an in and an out folder under the isolated scratch folder. pdfmerge runs as a
// separate process, so every check goes through files, exit codes and captured output.
class PdfmergeTest : public IsolatedTest {
protected:
    void SetUp() override {
        // The base SetUp runs first so that scratch() exists before the folders are made in it.
        IsolatedTest::SetUp();
        QDir().mkpath(path("in"));
        QDir().mkpath(path("out"));
    }

    QString path(const QString& name) const {
        // Joins the name after a slash, so an empty name gives the scratch folder itself, as
        // filesIn(path("")) uses.
        return QString::fromStdString(scratch().string()) + QLatin1Char('/') + name;
    }
    static void store(const QString& file, const std::string& bytes) {
        QFile out(file);
        // An ASSERT inside a void helper leaves only this helper, not the test: the test goes on
        // with the file missing, and later checks fail instead.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    // The list file naming `pdfs` (each in the input folder), CR LF ended.
    QString storeList(const QStringList& pdfs) {
        std::string text;
        // Each line is the absolute path followed by the page and mode fields the list reader
        // accepts.
        for (const QString& pdf : pdfs) text += path("in/" + pdf).toStdString() + ";all;include\r\n";
        store(path("list.txt"), text);
        return path("list.txt");
    }
    // QUARN_PDFMERGE must expand to a string literal, since QStringLiteral takes only literals.
    static ToolRun pdfmerge(const QStringList& arguments) { return runTool(QStringLiteral(QUARN_PDFMERGE), arguments); }
    static QStringList filesIn(const QString& folder) {
        // Hidden and system entries are listed too, so a dot-named temporary file left beside the
        // output would still be seen.
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

TEST_F(PdfmergeTest, JoinsEveryPageOfEveryFileInListOrderKeepingTheReplacedFilesMode) {
    // The names mix non-ASCII letters and a semicolon, and the list has an empty CR LF line; four
    // pages must come out in list order.
    store(path("in/café.pdf"), textPdf({"Alpha page", "Beta page"}));
    store(path("in/Łódź.pdf"), textPdf({"Gamma page"}));
    store(path("in/a;b.pdf"), textPdf({"Delta page"}));
    std::string list = path("in/café.pdf").toStdString() + ";all;include\r\n\r\n";
    list += path("in/Łódź.pdf").toStdString() + ";all;include\r\n";
    list += path("in/a;b.pdf").toStdString() + ";all;include\r\n";
    store(path("list.txt"), list);
    const QString output = path("out/report.pdf");
    // A report already stands at the output with mode 0640, so the check on st_mode shows whether
    // the replacement kept the mode.
    store(output, "an older report");
    ASSERT_EQ(::chmod(QFile::encodeName(output).constData(), 0640), 0);

    const ToolRun run = pdfmerge({path("list.txt"), output});

    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_EQ(pdfPageCount(output), 4);
    const QString text = pdfText(output);
    // Order is read from where each page's text first appears; a text that is missing gives -1 and
    // breaks the chain of comparisons.
    const int alpha = text.indexOf("Alpha page");
    const int beta = text.indexOf("Beta page");
    const int gamma = text.indexOf("Gamma page");
    const int delta = text.indexOf("Delta page");
    EXPECT_TRUE(alpha >= 0 && alpha < beta && beta < gamma && gamma < delta) << text.toStdString();
    // qpdf --check exits with 0 only when it finds the output's structure sound.
    const ToolRun check = runTool(QStringLiteral("qpdf"), {QStringLiteral("--check"), output});
    EXPECT_EQ(check.exitCode, 0) << check.output.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(output).constData(), &status), 0);
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // Only report.pdf is left in out: no temporary file stands beside it.
    EXPECT_EQ(filesIn(path("out")), QStringList{"report.pdf"});
}

struct MergeFault {
    const char* name;
    // A std::function lets a case build its bytes when the test runs rather than when the case
    // table is built.
    std::function<std::string()> input;  // the bytes of in/bad.pdf; null: no such file
    const char* secondLine;              // the list's second line, "{bad}" naming in/bad.pdf; null: no list file
    // A substring that the one-line message must contain.
    const char* namedInError;
};

void PrintTo(const MergeFault& fault, std::ostream* out) {
    *out << fault.name;
}

class PdfmergeFaults : public PdfmergeTest, public ::testing::WithParamInterface<MergeFault> {};

TEST_P(PdfmergeFaults, ExitWithOneNamingTheFileAndLeaveTheOutputAsItWas) {
    const MergeFault& fault = GetParam();
    store(path("in/good.pdf"), textPdf({"Good page"}));
    // A null input leaves in/bad.pdf absent, which is the missing-file case.
    if (fault.input) store(path("in/bad.pdf"), fault.input());
    if (fault.secondLine != nullptr) {
        // The {bad} mark is replaced by the absolute path, so the list names the file as the
        // program will open it.
        const QString second = QString::fromUtf8(fault.secondLine).replace("{bad}", path("in/bad.pdf"));
        store(path("list.txt"), (path("in/good.pdf") + ";all;include\r\n" + second + "\r\n").toStdString());
    }
    const QString output = path("out/report.pdf");
    store(output, "an older report");

    const ToolRun run = pdfmerge({path("list.txt"), output});

    EXPECT_EQ(run.exitCode, 1);
    const QString message = QString::fromUtf8(run.output);
    EXPECT_TRUE(message.startsWith("pdfmerge: ")) << message.toStdString();
    // Exactly one newline: the whole message is a single line.
    EXPECT_EQ(message.count('\n'), 1) << message.toStdString();
    EXPECT_TRUE(message.contains(fault.namedInError)) << message.toStdString();
    // The old bytes still in place show that the failing merge never wrote over the output.
    EXPECT_EQ(fileBytes(output), QByteArray("an older report"));
    EXPECT_EQ(filesIn(path("out")), QStringList{"report.pdf"});
}

std::string damaged() {
    // Every offset the file gives is off by one line: only a repair could read it.
    std::string pdf = textPdf({"Damaged page"});
    // Inserting just after the first line moves every later byte by 10, the length of "%
    // shifted\n", so each stored offset lands 10 bytes early.
    return pdf.insert(pdf.find('\n') + 1, "% shifted\n");
}

INSTANTIATE_TEST_SUITE_P(Inputs, PdfmergeFaults,
                         ::testing::Values(MergeFault{"MissingInput", nullptr, "{bad};all;include", "in/bad.pdf"},
                                           MergeFault{"NotAPdf", [] { return std::string("just text\n"); },
                                                      "{bad};all;include", "in/bad.pdf"},
                                           MergeFault{"Truncated",
                                                      [] {
                                                          const std::string pdf = textPdf({"Cut page", "Lost page"});
                                                          // Keeps only the first half of the bytes, dropping
                                                          // the odd byte of an odd size.
                                                          return pdf.substr(0, pdf.size() / 2);
                                                      },
                                                      "{bad};all;include", "in/bad.pdf"},
                                           MergeFault{"Damaged", damaged, "{bad};all;include", "in/bad.pdf"},
                                           MergeFault{"BadLine", nullptr, "{bad};1-2;include", "line 2"},
                                           MergeFault{"MissingList", nullptr, nullptr, "list.txt"}),
                         [](const ::testing::TestParamInfo<MergeFault>& info) { return std::string(info.param.name); });

TEST_F(PdfmergeTest, AnOutputFolderThatCannotBeWrittenFailsNamingIt) {
    store(path("in/good.pdf"), textPdf({"Good page"}));
    // A plain file stands where the output's folder should be, so nothing can be created inside
    // it.
    store(path("plain"), "a file where the output's folder should be");

    const ToolRun run = pdfmerge({storeList({"good.pdf"}), path("plain/report.pdf")});

    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(run.output).contains(path("plain"))) << run.output.toStdString();
    // Nothing new appears in the scratch folder, in particular no temporary file beside plain.
    EXPECT_EQ(filesIn(path("")), (QStringList{"in", "list.txt", "out", "plain"}));
}

TEST_F(PdfmergeTest, ANewOutputIsForItsOwnerOnly) {
    store(path("in/good.pdf"), textPdf({"Good page"}));
    const QString output = path("out/new.pdf");

    const ToolRun run = pdfmerge({storeList({"good.pdf"}), output});

    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(output).constData(), &status), 0);
    // A new output gets read and write for its owner and no other bit.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

// A merge asked to stop while it waits for an input that never comes (a pipe
// nobody writes) takes its temporary file with it.
TEST_F(PdfmergeTest, StoppedMidRunLeavesNothingBeside) {
    store(path("in/good.pdf"), textPdf({"Good page"}));
    // Opening a FIFO for reading blocks until a writer opens it; none ever does, so the merge
    // stops at this input after taking good.pdf.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("in/pipe.pdf")).constData(), 0600), 0);
    const QString output = path("out/report.pdf");
    store(output, "an older report");
    // The watcher is set before the process starts, so the change that makes its temporary file
    // cannot be missed.
    QFileSystemWatcher watcher({path("out")});
    QSignalSpy changed(&watcher, &QFileSystemWatcher::directoryChanged);
    QProcess merge;
    merge.start(QStringLiteral(QUARN_PDFMERGE), {storeList({"good.pdf", "pipe.pdf"}), output});
    ASSERT_TRUE(merge.waitForStarted());

    // It is mid-run once its temporary file stands beside the output, named as
    // the clean-ups look for it.
    while (filesIn(path("out")).size() < 2 && changed.wait(60000)) {}
    QStringList beside = filesIn(path("out"));
    ASSERT_EQ(beside.size(), 2) << beside.join(' ').toStdString();
    beside.removeOne(QStringLiteral("report.pdf"));
    ASSERT_EQ(beside.size(), 1);
    EXPECT_TRUE(KZ::is_merge_leftover(QFile::encodeName(beside.first()).toStdString())) << beside.first().toStdString();
    // On Unix terminate sends SIGTERM, so the merger must remove its temporary file as that signal
    // ends it.
    merge.terminate();
    ASSERT_TRUE(merge.waitForFinished(60000));

    EXPECT_EQ(merge.exitStatus(), QProcess::CrashExit);  // ended by the signal, as asked
    EXPECT_EQ(filesIn(path("out")), QStringList{"report.pdf"});
    EXPECT_EQ(fileBytes(output), QByteArray("an older report"));
}

// A file-size limit fails the merger's writes ("File too large") wherever it
// cuts: at the first write, in the middle, or in the last bytes, which reach the
// file only as it is put in place. The merger lives to say so.
TEST_F(PdfmergeTest, AFileSizeLimitFailsTheMergeAndLeavesTheOutputAsItWas) {
    std::vector<std::string> texts;
    for (int i = 0; i < 80; ++i) texts.push_back("Page " + std::to_string(i));
    store(path("in/long.pdf"), textPdf(texts));
    const QString list = storeList({"long.pdf"});
    // An unlimited run into whole.pdf, outside out, measures the full output size the limits are
    // taken from.
    ASSERT_EQ(pdfmerge({list, path("whole.pdf")}).exitCode, 0);
    const qint64 whole = QFileInfo(path("whole.pdf")).size();
    const QString output = path("out/report.pdf");
    store(output, "an older report");
    const auto limited = [&](qint64 limit) {
        // prlimit runs the merger with RLIMIT_FSIZE set to limit bytes, so any write past that
        // size fails.
        return runTool(QStringLiteral("prlimit"),
                       {QStringLiteral("--fsize=%1").arg(limit), "--", QStringLiteral(QUARN_PDFMERGE), list, output});
    };

    // For a whole size of 5000 bytes the limits are 1, 2500 and 4999, so the writes fail at the
    // start, the middle and the last byte.
    for (const qint64 limit : {qint64(1), whole / 2, whole - 1}) {
        // Labels every failure in this pass with the limit that caused it.
        SCOPED_TRACE(limit);
        const ToolRun run = limited(limit);
        EXPECT_EQ(run.exitCode, 1);
        const QString message = QString::fromUtf8(run.output);
        EXPECT_TRUE(message.contains(output + " (File too large)")) << message.toStdString();
        EXPECT_EQ(fileBytes(output), QByteArray("an older report"));
        EXPECT_EQ(filesIn(path("out")), QStringList{"report.pdf"});
    }
    // With room for it all the same merge goes through.
    EXPECT_EQ(limited(whole).exitCode, 0);
    // One page for each of the 80 texts.
    EXPECT_EQ(pdfPageCount(output), 80);
}

struct WrongArguments {
    const char* name;
    QStringList arguments;
};

void PrintTo(const WrongArguments& wrong, std::ostream* out) {
    *out << wrong.name;
}

class PdfmergeUsage : public PdfmergeTest, public ::testing::WithParamInterface<WrongArguments> {};

TEST_P(PdfmergeUsage, OtherArgumentsShowTheUsageAndExitWithTwo) {
    const ToolRun run = pdfmerge(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 2);
    // Only the start of the usage text is compared, so any lines after it may change.
    EXPECT_TRUE(run.output.startsWith("usage: pdfmerge <list file> <output pdf>")) << run.output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Arguments, PdfmergeUsage,
                         ::testing::Values(WrongArguments{"None", {}}, WrongArguments{"One", {"list.txt"}},
                                           WrongArguments{"Three", {"list.txt", "out.pdf", "extra"}}),
                         [](const ::testing::TestParamInfo<WrongArguments>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace quarn::test
