#pragma once
// The "File Write Error" box of the video page and its snapshot dialog, with
// the file and the reason after its usual text; the log gets the same line.

#include "foundation/failure.h"

class QWidget;

namespace quarn {

void showVideoWriteError(QWidget* parent, const KZ::file_result& failure);

}  // namespace quarn
