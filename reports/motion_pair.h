#pragma once
// One bilateral report page: a title and a capture of each side of the rider.

#include "motion/motion.h"

#include <QString>

#include <memory>

namespace quarn {

struct MotionPair {
    // Either capture may be null, not both.
    MotionPair(std::unique_ptr<Motion> left, std::unique_ptr<Motion> right, QString title)
        : title(std::move(title)), left(std::move(left)), right(std::move(right)) {}

    QString title;
    std::unique_ptr<Motion> left;
    std::unique_ptr<Motion> right;
};

}  // namespace quarn
