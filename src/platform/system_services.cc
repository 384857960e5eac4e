// The real clock, random source and printer. Tested by tests/platform/system_services_test.cc.
#include "platform/system_services.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/failure.h"
#include "base/failure_codes.h"

extern char** environ;

namespace feston {

namespace {

constexpr char kDefaultPrinter[] = "/dev/lp0";
constexpr std::size_t kPrinterBlock = 8192;

std::vector<std::string> SplitAtBlanks(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) {
      break;
    }
    const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
    words.emplace_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

}  // namespace

std::string SystemClock::SystemDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}

double SystemRandom::RandomFraction() {
  // The top 53 bits make a double in [0, 1) exactly; generate_canonical can round up to 1.
  return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

void SystemRandom::SeedRandom() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::seed_seq seed{static_cast<unsigned long long>(now.tv_sec),
                     static_cast<unsigned long long>(now.tv_nsec)};
  generator_.seed(seed);
}

SystemPrinter::~SystemPrinter() {
  // A run that ends early still leaves on the printer what it sent.
  WriteLeftOver();
  (void)Shut();
}

void SystemPrinter::WriteLeftOver() {
  if (fd_ >= 0) {
    // It runs in the destructor, which may be running because of another
    // failure and must not raise, and before the device is opened again;
    // either way the text still pending cannot be reported any more.
    try {
      WritePending();
    } catch (const Failure&) {
    }
  }
  pending_.clear();
}

void SystemPrinter::Open() {
  WriteLeftOver();
  (void)Shut();
  ResetLine();
  // A printer command that stops reading must give us EPIPE, not kill the run.
  signal(SIGPIPE, SIG_IGN);
  const char* setting = std::getenv("FESTON_PRINTER");
  if (setting == nullptr || *setting == '\0') {
    shown_ = std::string("printer ") + kDefaultPrinter;
    // No O_CREAT: where there is no printer device, none is made up as a plain file.
    fd_ = open(kDefaultPrinter, O_WRONLY | O_CLOEXEC | O_NOCTTY);
  } else if (*setting != '|') {
    shown_ = std::string("printer ") + setting;
    fd_ = open(setting, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
  } else {
    shown_ = std::string("printer command ") + (setting + 1);
    const std::vector<std::string> words = SplitAtBlanks(setting + 1);
    if (words.empty()) {
      Raise(ErrDeviceTimeout, "printer command: FESTON_PRINTER names no command after |");
    }
    std::vector<char*> argv;
    for (const std::string& word : words) {
      argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
      // Read before the message is built: building it may allocate.
      const int error = errno;
      Raise(ErrDeviceTimeout, shown_ + ": " + std::strerror(error));
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // The command gets the default SIGPIPE action, as it would from a shell.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t child = -1;
    const int failed = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(ends[0]);
    if (failed != 0) {
      close(ends[1]);
      Raise(ErrDeviceTimeout, shown_ + ": cannot be started: " + std::strerror(failed));
    }
    child_ = child;
    fd_ = ends[1];
  }
  if (fd_ < 0) {
    const int error = errno;
    Raise(ErrDeviceTimeout, shown_ + ": " +
                                (error == ENOENT || error == ENODEV || error == ENXIO
                                     ? std::string("no such device")
                                     : std::string(std::strerror(error))));
  }
}

void SystemPrinter::Send(std::string_view bytes) {
  if (fd_ < 0) {
    Raise(ErrDeviceTimeout, "printer: not open");
  }
  // The printout goes out in blocks: a listing is a few thousand pieces of
  // a few bytes each, and a system call apiece would cost more than the rest
  // of the run.
  pending_.append(bytes);
  if (pending_.size() >= kPrinterBlock) {
    WritePending();
  }
}

void SystemPrinter::WritePending() {
  std::string_view bytes = pending_;
  while (!bytes.empty()) {
    const ssize_t done = write(fd_, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      const int error = errno;
      pending_.clear();
      if (error == ENOSPC) {
        Raise(ErrOutOfPaper, shown_ + ": out of paper (the device is full)");
      }
      Raise(ErrDeviceFault, shown_ + ": write fault: " + std::strerror(error));
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  pending_.clear();
}

void SystemPrinter::Close() {
  if (fd_ >= 0) {
    WritePending();
  }
  const bool command = child_ > 0;
  if (!Shut()) {
    Raise(ErrDeviceFault, shown_ + (command ? ": the command failed" : ": fault on closing"));
  }
}

bool SystemPrinter::Shut() {
  bool good = true;
  if (fd_ >= 0) {
    good = close(fd_) == 0 || errno == EINTR;
    fd_ = -1;
  }
  if (child_ > 0) {
    int status = 0;
    pid_t waited;
    do {
      waited = waitpid(child_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    good = good && waited == child_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    child_ = -1;
  }
  return good;
}

}  // namespace feston
