// Tests of loading libzip at first use.
#include "platform/zip_library.h"

#include <gtest/gtest.h>

#include <string>

namespace feston {
namespace {

TEST(OpenZipLibrary, LoadsTheInstalledLibraryWithEveryFunction) {
  std::string why;
  const std::optional<ZipLibrary> zip = OpenZipLibrary(kZipLibraryName, &why);
  ASSERT_TRUE(zip.has_value()) << why;
  zip_error_t error;
  zip->error_init(&error);
  // An empty buffer reads as an archive without members.
  zip_source_t* source = zip->source_buffer_create("", 0, 0, &error);
  ASSERT_NE(nullptr, source);
  zip_t* archive = zip->open_from_source(source, ZIP_RDONLY, &error);
  ASSERT_NE(nullptr, archive);
  EXPECT_EQ(0, zip->get_num_entries(archive, 0));
  EXPECT_EQ(nullptr, zip->fopen_index(archive, 0, 0));
  zip->discard(archive);
  zip->error_fini(&error);
}

TEST(OpenZipLibrary, MissingFileOrFunctionSaysWhy) {
  std::string why;
  EXPECT_FALSE(OpenZipLibrary("libfeston-no-such-library.so.9", &why).has_value());
  EXPECT_NE(std::string::npos, why.find("libfeston-no-such-library.so.9")) << why;
  why.clear();
  // A library that loads but is not libzip.
  EXPECT_FALSE(OpenZipLibrary("libz.so.1", &why).has_value());
  EXPECT_EQ("zip_error_init not found in libzip", why);
}

TEST(SharedZipLibrary, LoadsOnceAndKeepsIt) {
  std::string why;
  const ZipLibrary* first = SharedZipLibrary(&why);
  ASSERT_NE(nullptr, first) << why;
  EXPECT_EQ(first, SharedZipLibrary(&why));
}

}  // namespace
}  // namespace feston
