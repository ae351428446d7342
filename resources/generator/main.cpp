// Draws every compiled-in picture of the program and writes, for each bundle, the
// resource list that rcc compiles into the resources library.
//
//   quarn_picture_generator <output folder> <label font file> [<report resources folder>]
//
// Pictures go to <output folder>/<bundle>/<name>, the lists to <output folder>/<bundle>.qrc.
// The pictures the report pages show (section bars, logos, bike measurements) also
// go, as files, to the report resources folder when one is given.

#include "resources/generator/draw_kit.h"
#include "resources/generator/gif_writer.h"
#include "resources/generator/picture.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace {

using quarn::pictures::Picture;

// Fills the background first, so pictures with a transparent background keep their alpha in the
// premultiplied image; the draw function gets the pixel size as a QSizeF, and the painter is ended
// before the image is returned.
QImage render(const Picture& picture) {
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(picture.background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    picture.draw(painter, QSizeF(picture.size));
    painter.end();
    return image;
}

// The file name's extension picks the writer: .gif goes through writeGif, .jpg is flattened to
// RGB32 (dropping alpha) and saved at quality 88, and every other name is saved as PNG.
bool save(const QImage& image, const QString& path) {
    if (path.endsWith(QLatin1String(".gif"))) return quarn::pictures::writeGif(image, path);
    if (path.endsWith(QLatin1String(".jpg"))) {
        return image.convertToFormat(QImage::Format_RGB32).save(path, "JPEG", 88);
    }
    return image.save(path, "PNG");
}

// Writes <folder>/<bundle>.qrc with one prefix "/<bundle>"; each file is aliased to its bare name,
// so a picture saved as Icons/x.gif is reached as ":/Icons/x.gif". Fails when the file cannot be
// opened or flushed.
bool writeResourceList(const QString& folder, const QString& bundle, const QStringList& names) {
    QFile file(folder + QLatin1Char('/') + bundle + QLatin1String(".qrc"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) return false;
    QTextStream out(&file);
    out << "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"/" << bundle << "\">\n";
    for (const QString& name : names) {
        out << "    <file alias=\"" << name << "\">" << bundle << '/' << name << "</file>\n";
    }
    out << "</qresource>\n</RCC>\n";
    out.flush();
    return file.flush();
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform has to be chosen before QGuiApplication is built, so the generator
    // runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: %s <output folder> <label font file> [<report resources folder>]\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const int font = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[2]));
    if (font < 0) {
        std::fprintf(stderr, "cannot load the label font %s\n", argv[2]);
        return 1;
    }
    quarn::pictures::setLabelFamily(QFontDatabase::applicationFontFamilies(font).value(0));

    // The bike measurement and report pictures follow the icons: the report pages show them.
    std::vector<Picture> pictures = quarn::pictures::iconPictures();
    // [firstReported, endReported) marks the pictures that also go to the report folder.
    // endReported moves after the bike measurement and report parts but not after the assessment
    // part: with, say, 40 icons, 6 bike and 26 report pictures, the range is indices 40 to 71.
    const std::size_t firstReported = pictures.size();
    std::size_t endReported = firstReported;
    for (auto* more : {&quarn::pictures::bikeMeasurementPictures, &quarn::pictures::reportPictures,
                       &quarn::pictures::assessmentPictures}) {
        std::vector<Picture> part = more();
        pictures.insert(pictures.end(), part.begin(), part.end());
        if (more != &quarn::pictures::assessmentPictures) endReported = pictures.size();
    }
    const QString reportFolder = argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (!reportFolder.isEmpty() && !QDir().mkpath(reportFolder)) {
        std::fprintf(stderr, "cannot make the report resources folder %s\n", argv[3]);
        return 1;
    }

    QMap<QString, QStringList> bundles;
    // Each picture is rendered once and saved to its bundle folder and, when it is in the reported
    // range and a report folder was given, again straight into that folder by name alone. The
    // first failure ends the run before any list is written.
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const Picture& picture = pictures[i];
        const QString subfolder = folder + QLatin1Char('/') + picture.bundle;
        const QImage image = render(picture);
        const bool reported = !reportFolder.isEmpty() && i >= firstReported && i < endReported;
        if (!QDir().mkpath(subfolder) || !save(image, subfolder + QLatin1Char('/') + picture.name) ||
            (reported && !save(image, reportFolder + QLatin1Char('/') + picture.name))) {
            std::fprintf(stderr, "cannot write %s/%s\n", qPrintable(picture.bundle), qPrintable(picture.name));
            return 1;
        }
        // QMap keeps the bundles sorted by name, so the lists are written in that order, while
        // each list keeps the pictures' order.
        bundles[picture.bundle] << picture.name;
    }
    for (auto it = bundles.cbegin(); it != bundles.cend(); ++it) {
        if (!writeResourceList(folder, it.key(), it.value())) {
            std::fprintf(stderr, "cannot write the list of %s\n", qPrintable(it.key()));
            return 1;
        }
    }
    return 0;
}
