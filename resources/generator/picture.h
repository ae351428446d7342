#pragma once
// One compiled-in picture: where it goes, its file name, its size in pixels and
// the function that draws it. The file name's extension picks the format.

#include <QColor>
#include <QPainter>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

namespace quarn::pictures {

using DrawFunction = std::function<void(QPainter&, const QSizeF&)>;

struct Picture {
    QString bundle;     // the resource prefix, such as "Icons"
    QString name;       // the file name under that prefix
    QSize size;         // pixels
    QColor background;  // transparent for pictures laid over other things
    DrawFunction draw;
};

std::vector<Picture> iconPictures();
std::vector<Picture> bikeMeasurementPictures();
std::vector<Picture> reportPictures();  // tiles, report pieces, probe menu pictures, brand
std::vector<Picture> assessmentPictures();

}  // namespace quarn::pictures
