// libzip, loaded when the first archive is opened rather than when the program starts: with the
// libraries it needs (libcrypto above all) it costs more to load than a run without an archive
// takes in all. Tested by tests/platform/zip_library_test.cc and
// tests/platform/builtin_shell_test.cc.
#include "platform/zip_library.h"

#include <dlfcn.h>

namespace feston {

#ifndef FESTON_LIBZIP_SONAME
#define FESTON_LIBZIP_SONAME "libzip.so.4"
#endif
const char kZipLibraryName[] = FESTON_LIBZIP_SONAME;

namespace {

template <typename Function>
bool Find(void* handle, const char* name, Function& function, std::string* why) {
  void* address = dlsym(handle, name);
  if (address == nullptr) {
    *why = std::string(name) + " not found in libzip";
    return false;
  }
  function = reinterpret_cast<Function>(address);
  return true;
}

}  // namespace

std::optional<ZipLibrary> OpenZipLibrary(const char* file_name, std::string* why) {
  // Kept loaded for the rest of the run: the functions point into it.
  void* handle = dlopen(file_name, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* error = dlerror();
    *why = error != nullptr ? error : std::string("cannot load ") + file_name;
    return std::nullopt;
  }
  ZipLibrary zip{};
  const bool found = Find(handle, "zip_error_init", zip.error_init, why) &&
                     Find(handle, "zip_error_fini", zip.error_fini, why) &&
                     Find(handle, "zip_source_buffer_create", zip.source_buffer_create, why) &&
                     Find(handle, "zip_source_free", zip.source_free, why) &&
                     Find(handle, "zip_open_from_source", zip.open_from_source, why) &&
                     Find(handle, "zip_discard", zip.discard, why) &&
                     Find(handle, "zip_get_num_entries", zip.get_num_entries, why) &&
                     Find(handle, "zip_get_name", zip.get_name, why) &&
                     Find(handle, "zip_fopen_index", zip.fopen_index, why) &&
                     Find(handle, "zip_fread", zip.fread, why) &&
                     Find(handle, "zip_fclose", zip.fclose, why);
  if (!found) {
    dlclose(handle);
    return std::nullopt;
  }
  return zip;
}

const ZipLibrary* SharedZipLibrary(std::string* why) {
  // The library is the process's, not the run's: loaded once, like the
  // dynamic loader would have at start-up.
  static std::string failure;
  static const std::optional<ZipLibrary> library = OpenZipLibrary(kZipLibraryName, &failure);
  if (!library) {
    *why = failure;
    return nullptr;
  }
  return &*library;
}

}  // namespace feston
