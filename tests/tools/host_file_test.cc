// Tests of feston-dat's whole-file reading and replacing, in a temporary directory.
#include "host_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace feston {
namespace {

class HostFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/host_file_test.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};

TEST_F(HostFileTest, ReplacesWholeKeepingTheModeAndLeavesNothingBeside) {
  const std::string path = Path("out.dat");
  std::ofstream(path) << "old bytes";
  ASSERT_EQ(0, chmod(path.c_str(), 0640));
  EXPECT_EQ("", WriteHostFile(path, std::string("new\0bytes", 9)));
  std::string bytes;
  EXPECT_EQ(0, ReadHostFile(path, &bytes));
  EXPECT_EQ(std::string("new\0bytes", 9), bytes);
  struct stat info;
  ASSERT_EQ(0, stat(path.c_str(), &info));
  EXPECT_EQ(0640u, info.st_mode & 07777);
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    (void)entry;
    ++entries;
  }
  EXPECT_EQ(1, entries) << "no temporary file is left beside the output";
}

TEST_F(HostFileTest, MissingDirectoryIsNamedAndNothingIsMade) {
  const std::string problem = WriteHostFile(Path("nowhere/out.dat"), "bytes");
  EXPECT_NE(std::string::npos, problem.find("nowhere")) << problem;
  EXPECT_FALSE(std::filesystem::exists(Path("nowhere")));
}

TEST_F(HostFileTest, ReadRefusesADirectoryAndAMissingFile) {
  std::string bytes = "kept";
  EXPECT_EQ(EISDIR, ReadHostFile(dir_, &bytes));
  EXPECT_EQ(ENOENT, ReadHostFile(Path("missing"), &bytes));
  EXPECT_EQ("kept", bytes);
}

}  // namespace
}  // namespace feston
