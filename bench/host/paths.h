// Paths the bench builds from outside input (flight scripts, options) stay
// inside the folder they are meant for, symbolic links included.
#pragma once

#include <filesystem>

namespace bench {

// Whether `relative` names a place inside `folder`: a relative path without
// "..", no part of which that exists already is a symbolic link leading out
// of `folder` or to nothing. Parts that do not exist yet are created inside.
bool inside_folder(const std::filesystem::path& folder, const std::filesystem::path& relative);

// A plain file name: letters, digits, '-', '_' and '.', not "." or "..",
// at most `longest` characters.
bool plain_name(const std::string& name, std::size_t longest = 100);

}  // namespace bench
