#pragma once
// Records with fixed file names ("Site2014.XML", "info.client", ...) may come
// from a system whose file names ignore letter case.

#include <QString>

namespace quarn {

// The path of `name` in `folder` (which ends with "/"). When no file has exactly
// that name, a file whose name differs only in letter case is taken instead;
// with none of those either, the exact path is given.
QString findFixedFile(const QString& folder, const QString& name);

}  // namespace quarn
