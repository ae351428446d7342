// Draws the two measurement-definition PDF files of the report templates, each
// on A4 and on Letter.
//
//   quarn_definition_pdfs <output folder> <font file>

#include "reports/definitions/measurement_definitions.h"
#include "resources/resources.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include <cstdio>

// Returns 2 on wrong usage, 1 when the font does not load or a file is not written, and 0 once all
// four files are written.
int main(int argc, char** argv) {
    // Set before the application is built, so Qt uses its offscreen platform and the tool needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <output folder> <font file>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]) + QLatin1Char('/');
    const int font = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    if (font < 0) {
        std::fprintf(stderr, "cannot load the font %s\n", argv[2]);
        return 1;
    }
    // value(0) yields an empty family when the file registers none.
    const QString family = QFontDatabase::applicationFontFamilies(font).value(0);
    quarn::initResources();
    using quarn::writeBikeDefinitions;
    using quarn::writeCyclistDefinitions;
    // The || chain stops at the first file that fails, so the files after it are not attempted.
    if (!writeBikeDefinitions(folder + quarn::bikeDefinitionsFileName, family, QPageSize::A4) ||
        !writeCyclistDefinitions(folder + quarn::cyclistDefinitionsFileName, family, QPageSize::A4) ||
        !writeBikeDefinitions(folder + quarn::bikeLetterDefinitionsFileName, family, QPageSize::Letter) ||
        !writeCyclistDefinitions(folder + quarn::cyclistLetterDefinitionsFileName, family, QPageSize::Letter)) {
        std::fprintf(stderr, "cannot write the definition files into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
