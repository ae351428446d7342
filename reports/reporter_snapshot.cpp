/*
 * Builds the snapshot page. The constructor first removes any picture files left at the two work
 * paths. Only if that raised no failure does it write each snapshot's picture as a PNG, scaled to
 * 640 pixels wide. textOfParam later gives the page those paths and captions for codes 520, 521,
 * 530 and 531, and sends every other code to the shared cover ranges.
 */
#include "reports/reporter_snapshot.h"

#include "reports/cover_ranges.h"
#include "video/snapshot.h"

#include <QFile>

namespace quarn {

namespace {

constexpr int pictureWidth = 640;
constexpr int topPictureCode = 520;
constexpr int bottomPictureCode = 521;
constexpr int topCaptionCode = 530;
constexpr int bottomCaptionCode = 531;

}  // namespace

reporter_snapshot::reporter_snapshot(ReportRecords records, const Snapshot* top, const Snapshot* bottom,
                                     const KZ::path_parts& templatePath, QString topPicturePath,
                                     QString bottomPicturePath)
    : reporter(templatePath),
      records_(std::move(records)),
      top_(top),
      bottom_(bottom),
      topPath_(std::move(topPicturePath)),
      bottomPath_(std::move(bottomPicturePath)) {
    // A picture an earlier page left must never stand in for this page's.
    for (const QString& path : {topPath_, bottomPath_}) {
        if (QFile::exists(path) && !QFile::remove(path))
            fail(QStringLiteral("The earlier snapshot picture cannot be removed: ") + path);
    }
    // A leftover file that could not be removed would show as this page's picture, so nothing is
    // written once a removal has failed.
    if (!failure().isEmpty()) return;
    savePicture(*top_, topPath_);
    savePicture(*bottom_, bottomPath_);
}

void reporter_snapshot::savePicture(const Snapshot& snapshot, const QString& path) {
    const QImage& picture = snapshot.picture;
    if (picture.isNull()) return;  // an unchosen side has no picture
    // The height keeps the picture's aspect ratio at 640 wide: a 1920 by 1080 picture gives 1080 /
    // 1920 × 640 = 360.
    const int height = static_cast<int>(static_cast<double>(picture.height()) / picture.width() * pictureWidth);
    const QImage scaled = picture.scaled(pictureWidth, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!scaled.save(path, "PNG")) fail(QStringLiteral("The snapshot picture cannot be saved to: ") + path);
}

QString reporter_snapshot::textOfParam(int code) {
    switch (code) {
        case topPictureCode:
            return htmlSafe(topPath_);
        case bottomPictureCode:
            return htmlSafe(bottomPath_);
        case topCaptionCode:
            return htmlSafe(top_->caption());
        case bottomCaptionCode:
            // An unchosen bottom side has no picture and gets no file, so its caption cell says so
            // instead of giving an empty caption.
            return bottom_->picture.isNull() ? QStringLiteral("No photo selected") : htmlSafe(bottom_->caption());
        default:
            return coverRangeText(records_, code, "reporter_snapshot::textOfParam");
    }
}

}  // namespace quarn
