// A zip archive read whole into memory, with the extractor's way of finding a member. Tested by
// tests/platform/builtin_shell_test.cc.
#include "platform/zip_archive.h"

#include <zip.h>

#include <memory>

#include "base/text.h"
#include "platform/zip_library.h"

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
    library_->discard(zip_);
  }
}

bool ZipArchive::Open(std::string bytes) {
  library_ = SharedZipLibrary(&load_failure_);
  if (library_ == nullptr) {
    return false;
  }
  const ZipLibrary& library = *library_;
  bytes_ = std::move(bytes);
  zip_error_t error;
  library.error_init(&error);
  zip_source_t* source = library.source_buffer_create(bytes_.data(), bytes_.size(), 0, &error);
  if (source != nullptr) {
    zip_ = library.open_from_source(source, ZIP_RDONLY, &error);
    if (zip_ == nullptr) {
      library.source_free(source);
    }
  }
  library.error_fini(&error);
  return zip_ != nullptr;
}

long ZipArchive::Find(std::string_view member) const {
  long found = -1;
  const zip_int64_t count = library_->get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* entry = library_->get_name(zip_, i, 0);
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
  zip_file_t* file = library_->fopen_index(zip_, index, 0);
  if (file == nullptr) {
    return false;
  }
  char buffer[65536];
  zip_int64_t got = 0;
  while ((got = library_->fread(file, buffer, sizeof buffer)) > 0) {
    content->append(buffer, static_cast<std::size_t>(got));
  }
  library_->fclose(file);
  return got == 0;
}

bool ArchiveHoldsMember(FileSystem& files, std::string_view archive_name, std::string_view member) {
  ZipArchive archive;
  return archive.Open(ReadWholeFile(files, archive_name)) && archive.Find(member) >= 0;
}

}  // namespace feston
