// Paths that outside input names below a folder of the bench's.
#pragma once

#include <filesystem>

namespace bench::host {

// Whether `relative`, taken below `folder`, stays inside it: a relative path
// without "..", none of whose parts that exist already is a link leading out
// of the folder or nowhere (writing through a link that leads nowhere would
// create its target). Parts that do not exist yet are created inside.
bool inside_folder(const std::filesystem::path& folder, const std::filesystem::path& relative);

// Whether two names lead to one file: the same file where both exist (hard
// links too), else the same place once the links on the way are followed.
bool same_file(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace bench::host
