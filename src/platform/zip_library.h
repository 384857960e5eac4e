// libzip, loaded when the first archive is opened rather than when the
// program starts: with the libraries it needs (libcrypto above all) it costs
// more to load than a run without an archive takes in all.
// Tested by tests/platform/zip_library_test.cc and tests/platform/builtin_shell_test.cc.
#pragma once

#include <zip.h>

#include <optional>
#include <string>

namespace feston {

/// The libzip functions the interpreter calls.
struct ZipLibrary {
  decltype(&zip_error_init) error_init;
  decltype(&zip_error_fini) error_fini;
  decltype(&zip_source_buffer_create) source_buffer_create;
  decltype(&zip_source_free) source_free;
  decltype(&zip_open_from_source) open_from_source;
  decltype(&zip_discard) discard;
  decltype(&zip_get_num_entries) get_num_entries;
  decltype(&zip_get_name) get_name;
  decltype(&zip_fopen_index) fopen_index;
  decltype(&zip_fread) fread;
  decltype(&zip_fclose) fclose;
};

/// The name libzip is loaded under.
extern const char kZipLibraryName[];

/// Loads libzip from `file_name` (searched for as the dynamic loader does);
/// nothing, with the reason in `*why`, when the file or a function is missing.
std::optional<ZipLibrary> OpenZipLibrary(const char* file_name, std::string* why);

/// kZipLibraryName, loaded on the first call and kept for the rest of the
/// run; nullptr, with the reason in `*why`, when it cannot be loaded.
const ZipLibrary* SharedZipLibrary(std::string* why);

}  // namespace feston
