// Packing screen files into a new zip archive, each member deflated (or
// stored when deflating would not make it smaller).
// Tested by tests/tools/zip_archive_test.cc and tests/e2e/test_zip.py.
#pragma once

#include <string>
#include <vector>

namespace feston {

/// The raw deflate stream of `bytes` (no zlib header), as a zip member holds it.
std::string DeflateRaw(const std::string& bytes);

/// Writes a new zip archive at `path` holding `files` under their base names.
/// The archive is written beside `path` and moved over it once whole.
/// Returns "" or what went wrong.
std::string PackArchive(const std::string& path, const std::vector<std::string>& files);

}  // namespace feston
