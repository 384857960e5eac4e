// Zip archives for the screens: listing the members of one, and packing
// files into a new one. Tested by tests/e2e/test_dat.py (pack) and the
// archives of the sample board.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace feston {

/// The member names of the zip archive in `bytes`, or false when it is not one.
bool ArchiveMembers(std::string_view bytes, std::vector<std::string>* members);

/// Writes a new zip archive at `path` holding `files` under their base names.
/// Returns "" or what went wrong.
std::string PackArchive(const std::string& path, const std::vector<std::string>& files);

}  // namespace feston
