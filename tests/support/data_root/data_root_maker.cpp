/*
 * Builds a data root by writing one client, one bike frame and one session through their own
 * record classes to a scratch file, reading each file's bytes back as a template, and then writing
 * copies of those templates with a number in place of each "@N@" mark. makeDataRoot nests frame
 * folders in every client folder and session folders in every frame folder. makeAdministrator
 * separately writes the "Admin" operator file. Every write failure throws std::runtime_error for
 * the caller to catch.
 */
#include "tests/support/data_root/data_root_maker.h"

#include "core/records/bike_frame.h"
#include "core/records/session.h"
#include "core/records/user_client.h"
#include "core/records/user_operator.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace quarn::test {
namespace {

namespace fs = std::filesystem;

// Put into the template fields; numbered replaces every occurrence in the serialised text, so the
// same three bytes anywhere else in a record would be numbered too.
const std::string numberMark = "@N@";

// The bytes `record` writes to `path`.
std::string recordText(KZ::serializable_base& record, const fs::path& path) {
    // The same scratch path serves all three records, so each call overwrites the file and then
    // removes it, and no template file is left in the root.
    record.set_file_name(path.string());
    if (!record.write_file().is_okay()) throw std::runtime_error("cannot write " + path.string());
    // Binary mode keeps the bytes exactly as the record class wrote them.
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    fs::remove(path);
    return bytes.str();
}

std::string numbered(std::string text, int number) {
    // The search resumes at the inserted digits, which never contain the mark: "First@N@" with 12
    // becomes "First12".
    for (auto at = text.find(numberMark); at != std::string::npos; at = text.find(numberMark, at)) {
        text.replace(at, numberMark.size(), std::to_string(number));
    }
    return text;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // A stream that failed to open is already in a failed state, so this check catches open and
    // write failures alike.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

std::vector<std::string> makeDataRoot(const fs::path& root, const DataRootShape& shape) {
    fs::create_directories(root);
    const QString mark = QString::fromStdString(numberMark);
    UserClient client;
    client.firstName = QStringLiteral("First") + mark;
    client.lastName = QStringLiteral("Last") + mark;
    client.email = QStringLiteral("client") + mark + QStringLiteral("@example.org");
    client.birthday = QDate(1980, 1, 1);
    BikeFrame frame(&client);
    frame.setMake(QStringLiteral("Make") + mark);
    frame.setModel(QStringLiteral("Model"));
    frame.setYear(2020);
    Session session(&frame, &client);
    session.title = QStringLiteral("Fit ") + mark;
    session.startTime = QDateTime(QDate(2024, 5, 1), QTime(10, 0));
    const fs::path scratch = root / "template.tmp";
    const std::string clientText = recordText(client, scratch);
    const std::string frameText = recordText(frame, scratch);
    const std::string sessionText = recordText(session, scratch);

    std::vector<std::string> clientFiles;
    clientFiles.reserve(static_cast<std::size_t>(shape.clients));
    // With zero clients the loop never runs, so the modulo below never divides by zero and the
    // result is empty.
    for (int n = 0; n < shape.clients; ++n) {
        // The folder uses n but the names use a scattered key: with 10 clients, n = 0, 1, 2, 3
        // gives keys 0, 9, 8, 7.
        const int key = static_cast<int>((n * 7919L) % shape.clients);
        const fs::path folder = root / ("client" + std::to_string(n) + "@example.org");
        fs::create_directories(folder);
        writeFile(folder / "info.client", numbered(clientText, key));
        clientFiles.push_back((folder / "info.client").string());
        for (int f = 0; f < shape.framesPerClient; ++f) {
            const fs::path frameFolder = folder / ("frame" + std::to_string(f));
            fs::create_directories(frameFolder);
            // Frame numbers restart at 0 in every client, and session numbers restart at 0 in
            // every frame.
            writeFile(frameFolder / "info.bike", numbered(frameText, f));
            for (int s = 0; s < shape.sessionsPerFrame; ++s) {
                const fs::path sessionFolder = frameFolder / ("session" + std::to_string(s));
                fs::create_directories(sessionFolder);
                writeFile(sessionFolder / "info.session", numbered(sessionText, s));
            }
        }
    }
    return clientFiles;
}

void makeAdministrator(const fs::path& appDataFolder, const std::string& password) {
    fs::create_directories(appDataFolder);
    UserOperator administrator;
    administrator.firstName = QStringLiteral("Admin");
    administrator.email = QStringLiteral("Admin");
    // A false result from setPassword stops the run before any operator file is written.
    if (!administrator.setPassword(QString::fromStdString(password))) throw std::runtime_error("empty password");
    administrator.set_file_name((appDataFolder / "0.operator").string());
    if (!administrator.write_file().is_okay()) throw std::runtime_error("cannot write the operator file");
}

}  // namespace quarn::test
