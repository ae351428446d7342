#pragma once
// The selection button of a saved video pair: the name of its first file with
// the camera number taken out ("Fit1.avi" reads "Fit.avi"). The largest name
// stands first in its column.

#include "shell/sortable_button.h"

#include <QString>

namespace quarn {

class VideoActivityButton : public SortableButton {
    Q_OBJECT

public:
    // `videoOne` is the pair's "1.avi" file, `videoTwo` the path its "2.avi"
    // file has, whether it exists or not. No parent: the column takes it.
    VideoActivityButton(const QString& videoOne, const QString& videoTwo);

    const QString& videoOne() const { return one; }
    const QString& videoTwo() const { return two; }
    // What the button reads.
    QString text() const;

    bool isEqualTo(const SortableButton* other) const override;
    bool isLessThan(const SortableButton* other) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString fileName() const;

    QString one;
    QString two;
};

}  // namespace quarn
