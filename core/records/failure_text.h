#pragma once
// A failed read or write as a fitter reads it: the message a box gives for it,
// followed by the file and the reason, so the box and the log name the same.

#include "foundation/failure.h"

#include <QString>

namespace quarn {

// "Could not <operation> "<file>": <reason>", empty for a success.
QString failureText(const KZ::file_result& failure);

// `message`, then a blank line and failureText(failure); `message` alone for a
// success.
QString withFailure(const QString& message, const KZ::file_result& failure);

}  // namespace quarn
