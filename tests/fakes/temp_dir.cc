#include "fakes/temp_dir.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/failure.h"

namespace feston {

namespace {

// Whether every directory from the root down to `path` lets other users
// search it, so that a process of another user can reach what lies inside.
bool OthersCanReach(const std::string& path) {
  std::error_code error;
  std::filesystem::path place = std::filesystem::canonical(path, error);
  if (error) {
    return false;
  }
  for (;;) {
    struct stat info;
    if (stat(place.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        (info.st_mode & S_IXOTH) == 0) {
      return false;
    }
    if (place == place.root_path()) {
      return true;
    }
    place = place.parent_path();
  }
}

// Where new temporary directories go: $TMPDIR, else /tmp; for kOthers the
// first of those, /var/tmp and /dev/shm that every user can reach.
std::string TemporaryBase(TempDir::Reach reach) {
  std::vector<std::string> bases;
  const char* tmp = std::getenv("TMPDIR");
  if (tmp != nullptr && *tmp != '\0') {
    bases.emplace_back(tmp);
  }
  bases.emplace_back("/tmp");
  if (reach == TempDir::Reach::kOwner) {
    return bases.front();
  }
  bases.emplace_back("/var/tmp");
  bases.emplace_back("/dev/shm");
  for (const std::string& base : bases) {
    if (OthersCanReach(base)) {
      return base;
    }
  }
  ADD_FAILURE() << "no temporary directory that other users can reach";
  return bases.front();
}

}  // namespace

TempDir::TempDir(Reach reach) {
  std::string pattern = TemporaryBase(reach) + "/feston-test-XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary directory from " << pattern;
  }
  path_ = std::filesystem::canonical(pattern).string();
  if (reach == Reach::kOthers) {
    chmod(path_.c_str(), 0755);
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Host(std::string_view relative) const {
  return relative.empty() ? path_ : path_ + "/" + std::string(relative);
}

std::string TempDir::Dos(std::string_view relative) const {
  std::string name = Host(relative);
  std::replace(name.begin(), name.end(), '/', '\\');
  return name;
}

void TempDir::Write(std::string_view relative, std::string_view bytes) const {
  std::ofstream out(Host(relative), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  EXPECT_TRUE(out.good()) << "cannot write " << Host(relative);
}

std::string TempDir::Read(std::string_view relative) const {
  std::ifstream in(Host(relative), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void TempDir::MakeDirectory(std::string_view relative) const {
  std::filesystem::create_directories(Host(relative));
}

std::vector<std::string> TempDir::Entries(std::string_view relative) const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Host(relative))) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

unsigned TempDir::Mode(std::string_view relative) const {
  struct stat info;
  if (stat(Host(relative).c_str(), &info) != 0) {
    ADD_FAILURE() << "no file " << Host(relative);
    return 0;
  }
  return info.st_mode & 07777;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    had_ = true;
    old_ = old;
  }
  if (value == nullptr) {
    unsetenv(name);
  } else {
    setenv(name, value, 1);
  }
}

ScopedEnv::~ScopedEnv() {
  if (had_) {
    setenv(name_.c_str(), old_.c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

int RunUnprivileged(const std::string& must_reach, const std::function<void()>& body) {
  constexpr uid_t kNobody = 65534;
  int ends[2];
  if (pipe(ends) != 0) {
    ADD_FAILURE() << "pipe: " << std::strerror(errno);
    return kCannotDrop;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    int result = kRanClean;
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      result = kCannotDrop;
    } else if (access(must_reach.c_str(), R_OK) != 0) {
      result = kCannotReach;
    } else {
      try {
        body();
      } catch (const Failure& failure) {
        result = failure.code();
      } catch (...) {
        result = kOtherException;
      }
    }
    (void)!write(ends[1], &result, sizeof result);
    _exit(0);
  }
  close(ends[1]);
  int result = kCannotDrop;
  if (child < 0 || read(ends[0], &result, sizeof result) != sizeof result) {
    ADD_FAILURE() << "the unprivileged child gave no result";
  }
  close(ends[0]);
  if (child > 0) {
    waitpid(child, nullptr, 0);
  }
  return result;
}

ScopedDirectory::ScopedDirectory(const std::string& directory)
    : old_(std::filesystem::current_path().string()) {
  EXPECT_EQ(0, chdir(directory.c_str())) << directory;
}

ScopedDirectory::~ScopedDirectory() {
  EXPECT_EQ(0, chdir(old_.c_str())) << old_;
}

}  // namespace feston
