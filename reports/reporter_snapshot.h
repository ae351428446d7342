#pragma once
// The snapshot page: two captioned snapshots one above the other, their pictures
// scaled to the page's width into the page's own PNG work files.

#include "reports/cover_ranges.h"
#include "reports/reporter.h"

namespace quarn {

class Snapshot;

class reporter_snapshot : public reporter {
public:
    // Removes the pictures an earlier page left, then writes the chosen sides'
    // pictures 640 pixels wide; a side without a picture gets no file. A file
    // that cannot be removed or written is a failure. The snapshots are not owned
    // and must outlive the writer.
    reporter_snapshot(ReportRecords records, const Snapshot* top, const Snapshot* bottom,
                      const KZ::path_parts& templatePath, QString topPicturePath, QString bottomPicturePath);

    QString textOfParam(int code) override;

private:
    void savePicture(const Snapshot& snapshot, const QString& path);

    ReportRecords records_;
    const Snapshot* top_;
    const Snapshot* bottom_;
    QString topPath_;
    QString bottomPath_;
};

}  // namespace quarn
