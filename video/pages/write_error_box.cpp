#include "video/pages/write_error_box.h"

#include "shell/invalid_file_name_box.h"

namespace quarn {

void showVideoWriteError(QWidget* parent, const KZ::file_result& failure) {
    showFileWriteErrorBox(parent, failure);
}

}  // namespace quarn
