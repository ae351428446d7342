#pragma once
// Writes a picture as a GIF89a file. Qt reads GIF but cannot write it, and the
// report and probe-menu pictures keep the ".gif" names the pages ask for.

#include <QImage>
#include <QString>

namespace quarn::pictures {

// Reduces `image` to at most 256 colours and writes it to `path`; false when the
// file can't be written.
bool writeGif(const QImage& image, const QString& path);

}  // namespace quarn::pictures
