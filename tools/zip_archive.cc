// Zip archives for the screens: listing the members of one, and packing files into a new one.
// Tested by tests/e2e/test_dat.py (pack) and the
// archives of the sample board.
#include "zip_archive.h"

#include <zip.h>

namespace feston {

bool ArchiveMembers(std::string_view bytes, std::vector<std::string>* members) {
  members->clear();
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  zip_t* archive = nullptr;
  if (source != nullptr) {
    archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive == nullptr) {
      zip_source_free(source);
    }
  }
  zip_error_fini(&error);
  if (archive == nullptr) {
    return false;
  }
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0)) {
      members->emplace_back(name);
    }
  }
  zip_discard(archive);
  return true;
}

std::string PackArchive(const std::string& path, const std::vector<std::string>& files) {
  int error_code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error_code);
  if (archive == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, error_code);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return message;
  }
  for (const std::string& file : files) {
    const std::size_t slash = file.find_last_of('/');
    const std::string base = slash == std::string::npos ? file : file.substr(slash + 1);
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (source == nullptr || zip_file_add(archive, base.c_str(), source, ZIP_FL_ENC_GUESS) < 0) {
      if (source != nullptr) {
        zip_source_free(source);
      }
      std::string message = file + ": " + zip_strerror(archive);
      zip_discard(archive);
      return message;
    }
  }
  if (zip_close(archive) != 0) {
    std::string message = zip_strerror(archive);
    zip_discard(archive);
    return message;
  }
  return "";
}

}  // namespace feston
