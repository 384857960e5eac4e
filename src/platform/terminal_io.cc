// The terminal's own state, kept so that it can be put back, and the plain
// writes to a console. Tested by tests/platform/terminal_console_test.cc.
#include "platform/terminal_io.h"

#include <errno.h>
#include <termios.h>
#include <unistd.h>

namespace feston {

namespace {

// What a signal handler needs to put the terminal back. A handler can reach
// nothing but file-scope state, so this one record is kept here.
struct SavedTerminal {
  volatile sig_atomic_t raw = 0;      // in_fd is in raw mode; `cooked` holds its settings
  volatile sig_atomic_t painted = 0;  // out_fd is a terminal we have drawn on
  int in_fd = -1;
  int out_fd = -1;
  termios cooked{};
};
SavedTerminal saved_terminal;

void OnFatalSignal(int signal_number) {
  RestoreTerminal();
  // SA_RESETHAND has put the default action back: raising again ends the
  // program the way the signal meant to, now with the terminal in order.
  raise(signal_number);
}

}  // namespace

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
}

void NotePainted(int out_fd) {
  saved_terminal.out_fd = out_fd;
  saved_terminal.painted = 1;
}

void ForgetPainted(int out_fd) {
  if (saved_terminal.out_fd == out_fd) {
    saved_terminal.painted = 0;
  }
}

void EnterRawMode(int in_fd) {
  if (saved_terminal.raw) {
    return;
  }
  termios cooked{};
  if (tcgetattr(in_fd, &cooked) == 0) {
    termios raw = cooked;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Saved before switching, so a signal in between restores the right settings.
    saved_terminal.cooked = cooked;
    saved_terminal.in_fd = in_fd;
    saved_terminal.raw = 1;
    tcsetattr(in_fd, TCSANOW, &raw);
  }
}

void LeaveRawMode(int in_fd) {
  if (saved_terminal.raw && saved_terminal.in_fd == in_fd) {
    tcsetattr(in_fd, TCSANOW, &saved_terminal.cooked);
    saved_terminal.raw = 0;
  }
}

void RestoreTerminal() {
  if (saved_terminal.raw) {
    tcsetattr(saved_terminal.in_fd, TCSANOW, &saved_terminal.cooked);
    saved_terminal.raw = 0;
  }
  if (saved_terminal.painted) {
    (void)write(saved_terminal.out_fd, kResetAttributes, sizeof kResetAttributes - 1);
  }
}

FatalSignalGuard::FatalSignalGuard() {
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (sigaction(kFatalSignals[i], nullptr, &old_actions_[i]) == 0 &&
        old_actions_[i].sa_handler != SIG_IGN) {
      handler_installed_[i] = sigaction(kFatalSignals[i], &action, nullptr) == 0;
    }
  }
}

FatalSignalGuard::~FatalSignalGuard() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (handler_installed_[i]) {
      sigaction(kFatalSignals[i], &old_actions_[i], nullptr);
    }
  }
}

}  // namespace feston
