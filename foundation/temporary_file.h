#pragma once
// The files the program writes beside a file before they take its place (a
// record, a picture, a copied video, a merged report) and the markers of saves
// that put several files in place, all named by one rule: "<file>.quarn-<10 hex
// digits>.tmp", ".ren" for a marker. The program's own word in the name keeps
// the clean-ups from taking a fitter's file for a leftover: they remove only
// names of this form.

#include "foundation/string8.h"

#include <cstddef>
#include <string_view>

namespace KZ {

// The bytes that a temporary's or a marker's name adds to its file's name; a
// file's name must leave room for them.
constexpr std::size_t temporary_name_extra_bytes = 21;

enum class temporary_kind { content, marker };

// Makes a new, empty file beside `target`, named by the rule with a random
// part, that no other writer shares: it is created only where no file of that
// name is (another name is tried then), open to its owner alone. Returns its
// descriptor, open for writing and closed on exec; `name` names it. -1, with
// errno set, when it can't be made.
int create_temporary_beside(const string8& target, temporary_kind kind, string8& name);

// Whether the name in `path` is a temporary's: "<file>.quarn-<10 hex digits>.tmp".
bool is_temporary_file(const string8& path);

// Whether the name in `path` is a marker's: "<file>.quarn-<10 hex digits>.ren".
bool is_commit_marker(const string8& path);

// Whether the name in `path` is a marker's as versions before the rule named
// it: "<file>.<16 hex digits>.ren". Such a name is plain enough for a file of
// the fitter's: only its content tells it is a marker.
bool is_earlier_commit_marker(const string8& path);

// Whether `name` (without its folder) is a temporary of the file named
// `target`: by the rule, or "<target>.<16 hex digits>.tmp" as an earlier
// version's marker names it.
bool is_temporary_of(std::string_view name, std::string_view target);

// Whether `name` (without its folder) is a temporary the PDF merger writes: one
// of a file whose name ends in ".pdf", in any letter case.
bool is_merge_leftover(std::string_view name);

}  // namespace KZ
