#pragma once
// Records with fixed file names ("Site2014.XML", "info.client", ...) may come
// from a system whose file names ignore letter case.

#include <QString>

namespace quarn {

// The path of `name` in `folder` (which ends with "/"). When no file has exactly
// that name, a file whose name differs only in letter case is taken instead;
// with none of those either, the exact path is given.
QString findFixedFile(const QString& folder, const QString& name);

// The path of the file in `folder` (without a trailing "/") named `name` in any
// letter case, the exact name first; empty when there is none. A save asks
// before it replaces such a file, so that the folder stays usable where names
// ignore letter case.
QString fileIgnoringCase(const QString& folder, const QString& name);

}  // namespace quarn
