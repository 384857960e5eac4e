// The terminal's own state, kept so that it can be put back, and the plain
// writes to a console. Tested by tests/platform/terminal_console_test.cc.
#include "platform/terminal_io.h"

#include <errno.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>

namespace feston {

namespace {

// What a signal handler needs to put the terminal back. A handler can reach
// nothing but file-scope state, so this one record is kept here. The flags
// publish the rest: the settings and descriptors are written first, then the
// flag is set with release order, and a handler that sees the flag (acquire)
// sees them whole. Lock-free atomics are safe to touch in a handler.
struct SavedTerminal {
  std::atomic<int> raw{0};      // in_fd is in raw mode; `cooked` and `raw_mode` hold its settings
  std::atomic<int> painted{0};  // out_fd is a terminal we have drawn on
  std::atomic<int> in_fd{-1};
  std::atomic<int> out_fd{-1};
  termios cooked{};
  termios raw_mode{};
};
SavedTerminal saved_terminal;
static_assert(std::atomic<int>::is_always_lock_free);

// Sets the modes of the terminal `fd` without being stopped for it. A process
// outside the terminal's foreground group that changes its modes draws
// SIGTTOU, which stops it; in the SIGTSTP handler, after the shell has taken
// the terminal back, that stop would come inside the handler, and the
// handler's own stop after fg would then leave the process stopped for good.
// With SIGTTOU blocked the change is made instead. Async-signal-safe.
void SetModes(int fd, const termios& modes) {
  sigset_t ttou;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  sigset_t old_mask;
  sigprocmask(SIG_BLOCK, &ttou, &old_mask);
  tcsetattr(fd, TCSANOW, &modes);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
}

// Whether the terminal `fd` is ours to change: our process group is its
// foreground group, or it is not our controlling terminal (no job control
// shares it). Raw mode is set only then, so that a job sent to the
// background (bg) never leaves the shell's terminal raw; cooked mode is put
// back whoever has the terminal, as the shell wants it. Async-signal-safe.
bool InForeground(int fd) {
  const pid_t group = tcgetpgrp(fd);
  return group < 0 || group == getpgrp();
}

void OnFatalSignal(int signal_number) {
  RestoreTerminal();
  // SA_RESETHAND has put the default action back: raising again ends the
  // program the way the signal meant to, now with the terminal in order.
  raise(signal_number);
}

// Ctrl-Z: the terminal goes back to the shell as it was, the process stops
// as it would have, and once it is continued (fg) the raw mode it had is put
// back, so that a pause still answers a single key.
void OnStopSignal(int signal_number) {
  const int saved_errno = errno;
  const bool was_raw = saved_terminal.raw.load(std::memory_order_acquire) != 0;
  const int in_fd = saved_terminal.in_fd.load(std::memory_order_relaxed);
  if (was_raw) {
    SetModes(in_fd, saved_terminal.cooked);
  }
  if (saved_terminal.painted.load(std::memory_order_acquire) != 0) {
    (void)write(saved_terminal.out_fd.load(std::memory_order_relaxed), kResetAttributes,
                sizeof kResetAttributes - 1);
  }
  struct sigaction stop {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  struct sigaction ours {};
  sigaction(signal_number, &stop, &ours);
  sigset_t pending;
  sigemptyset(&pending);
  sigaddset(&pending, signal_number);
  raise(signal_number);
  // The signal is blocked while its handler runs: unblocking it stops the
  // process here, and SIGCONT lets it go on below.
  sigset_t old_mask;
  sigprocmask(SIG_UNBLOCK, &pending, &old_mask);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(signal_number, &ours, nullptr);
  if (was_raw && saved_terminal.raw.load(std::memory_order_acquire) != 0 && InForeground(in_fd)) {
    SetModes(in_fd, saved_terminal.raw_mode);
  }
  errno = saved_errno;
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
  saved_terminal.out_fd.store(out_fd, std::memory_order_relaxed);
  saved_terminal.painted.store(1, std::memory_order_release);
}

void ForgetPainted(int out_fd) {
  if (saved_terminal.out_fd.load(std::memory_order_relaxed) == out_fd) {
    saved_terminal.painted.store(0, std::memory_order_release);
  }
}

bool EnterRawMode(int in_fd) {
  if (saved_terminal.raw.load(std::memory_order_acquire) == 0) {
    termios cooked{};
    if (tcgetattr(in_fd, &cooked) != 0) {
      return true;  // not a terminal (any more): reading it finds out what it is
    }
    termios raw = cooked;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    // Saved before switching, so a signal in between restores the right settings.
    saved_terminal.cooked = cooked;
    saved_terminal.raw_mode = raw;
    saved_terminal.in_fd.store(in_fd, std::memory_order_relaxed);
    saved_terminal.raw.store(1, std::memory_order_release);
  }
  if (!InForeground(in_fd)) {
    return false;
  }
  // Raw as far as we know; but after Ctrl-Z and fg the taking back in the
  // SIGCONT handler can lose to whoever hands the terminal over (the shell
  // puts back its own idea of the modes), and after bg it is left to a call
  // in the foreground, so look again.
  termios now{};
  if (tcgetattr(in_fd, &now) == 0 && (now.c_lflag & (ICANON | ECHO)) != 0) {
    SetModes(in_fd, saved_terminal.raw_mode);
  }
  return true;
}

void LeaveRawMode(int in_fd) {
  if (saved_terminal.raw.load(std::memory_order_acquire) != 0 &&
      saved_terminal.in_fd.load(std::memory_order_relaxed) == in_fd) {
    SetModes(in_fd, saved_terminal.cooked);
    saved_terminal.raw.store(0, std::memory_order_release);
  }
}

void RestoreTerminal() {
  if (saved_terminal.raw.load(std::memory_order_acquire) != 0) {
    SetModes(saved_terminal.in_fd.load(std::memory_order_relaxed), saved_terminal.cooked);
    saved_terminal.raw.store(0, std::memory_order_release);
  }
  if (saved_terminal.painted.load(std::memory_order_acquire) != 0) {
    (void)write(saved_terminal.out_fd.load(std::memory_order_relaxed), kResetAttributes,
                sizeof kResetAttributes - 1);
  }
}

FatalSignalGuard::FatalSignalGuard() {
  struct sigaction action {};
  action.sa_handler = OnFatalSignal;
  action.sa_flags = SA_RESETHAND;
  // SIGTTOU stays blocked in the handlers, so that putting the terminal back
  // (its modes, and the attributes written to it under `stty tostop`) never
  // stops a process that the shell has already put in the background.
  sigemptyset(&action.sa_mask);
  sigaddset(&action.sa_mask, SIGTTOU);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (sigaction(kFatalSignals[i], nullptr, &old_actions_[i]) == 0 &&
        old_actions_[i].sa_handler != SIG_IGN) {
      handler_installed_[i] = sigaction(kFatalSignals[i], &action, nullptr) == 0;
    }
  }
  struct sigaction stop {};
  stop.sa_handler = OnStopSignal;
  stop.sa_flags = SA_RESTART;
  sigemptyset(&stop.sa_mask);
  sigaddset(&stop.sa_mask, SIGTTOU);
  if (sigaction(SIGTSTP, nullptr, &old_stop_) == 0 && old_stop_.sa_handler != SIG_IGN) {
    stop_installed_ = sigaction(SIGTSTP, &stop, nullptr) == 0;
  }
}

FatalSignalGuard::~FatalSignalGuard() {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (handler_installed_[i]) {
      sigaction(kFatalSignals[i], &old_actions_[i], nullptr);
    }
  }
  if (stop_installed_) {
    sigaction(SIGTSTP, &old_stop_, nullptr);
  }
}

}  // namespace feston
