#include "platform/zip_archive.h"

#include <zip.h>

#include <memory>

#include "driver/text.h"

namespace feston {

namespace {

std::string BaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::string ReadWholeFile(FileSystem& files, std::string_view name) {
  std::unique_ptr<File> file = files.Open(name, OpenMode::kRead);
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const std::size_t got = file->Read(buffer, sizeof buffer);
    if (got == 0) {
      break;
    }
    bytes.append(buffer, got);
  }
  file->Close();
  return bytes;
}

ZipArchive::~ZipArchive() {
  if (zip_ != nullptr) {
    zip_discard(zip_);
  }
}

bool ZipArchive::Open(std::string bytes) {
  bytes_ = std::move(bytes);
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
  if (source != nullptr) {
    zip_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (zip_ == nullptr) {
      zip_source_free(source);
    }
  }
  zip_error_fini(&error);
  return zip_ != nullptr;
}

long ZipArchive::Find(std::string_view member) const {
  long found = -1;
  const zip_int64_t count = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* entry = zip_get_name(zip_, i, 0);
    if (entry == nullptr) {
      continue;
    }
    const std::string base = BaseName(entry);
    if (base == member) {
      return static_cast<long>(i);
    }
    if (found < 0 && UpperCase(base) == UpperCase(member)) {
      found = static_cast<long>(i);
    }
  }
  return found;
}

bool ZipArchive::Read(long index, std::string* content) const {
  zip_file_t* file = zip_fopen_index(zip_, index, 0);
  if (file == nullptr) {
    return false;
  }
  char buffer[65536];
  zip_int64_t got = 0;
  while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
    content->append(buffer, static_cast<std::size_t>(got));
  }
  zip_fclose(file);
  return got == 0;
}

bool ArchiveHoldsMember(FileSystem& files, std::string_view archive_name, std::string_view member) {
  ZipArchive archive;
  return archive.Open(ReadWholeFile(files, archive_name)) && archive.Find(member) >= 0;
}

}  // namespace feston
