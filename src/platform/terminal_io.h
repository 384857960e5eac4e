// The terminal's own state, kept so that it can be put back: raw keyboard
// mode, the attributes of a terminal drawn on, the handlers that restore
// both when a signal ends the program; and the plain writes to a console.
// Tested by tests/platform/terminal_console_test.cc.
#pragma once

#include <signal.h>

#include <array>
#include <string_view>

namespace feston {

/// Default attributes, autowrap on, the cursor shown: how a terminal is left.
inline constexpr char kResetAttributes[] = "\x1b[0m\x1b[?7h\x1b[?25h";

/// Writes all of `bytes` to `fd`, retrying after signals. A console that can
/// no longer be written (a closed pipe, a hung-up terminal) loses its
/// output; the run goes on.
void WriteAll(int fd, std::string_view bytes);

/// Notes that the terminal `out_fd` has been drawn on, so that RestoreTerminal
/// resets its attributes and shows its cursor.
void NotePainted(int out_fd);
/// Forgets a note of NotePainted for `out_fd`, when its console is gone.
void ForgetPainted(int out_fd);

/// Puts the terminal `in_fd` in raw mode (no line buffering, no echo; Ctrl-C
/// still interrupts), saving its settings first. When it is already raw it
/// only takes raw mode back if something has put the terminal back cooked;
/// it does nothing when `in_fd` is not a terminal. A job in the background
/// leaves the shell's terminal as it is and returns false: the keys typed
/// meanwhile are the shell's, so the caller must not read them; a later call
/// in the foreground takes raw mode.
bool EnterRawMode(int in_fd);
/// Puts back the settings EnterRawMode saved for `in_fd`.
void LeaveRawMode(int in_fd);

/// Puts a terminal that a TerminalConsole changed back as it found it
/// (cooked input, default attributes, cursor shown). Async-signal-safe, so
/// a signal handler or a terminate handler can call it.
void RestoreTerminal();

/// While it lives, SIGINT, SIGTERM, SIGHUP and SIGQUIT call RestoreTerminal
/// before they end the program as they would have, and SIGTSTP (Ctrl-Z)
/// restores the terminal, stops the process and, once it is continued in the
/// foreground (fg), puts raw mode back. A signal the caller ignores (nohup)
/// stays ignored.
class FatalSignalGuard {
 public:
  FatalSignalGuard();
  ~FatalSignalGuard();
  FatalSignalGuard(const FatalSignalGuard&) = delete;
  FatalSignalGuard& operator=(const FatalSignalGuard&) = delete;

 private:
  static constexpr std::array<int, 4> kFatalSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
  std::array<struct sigaction, 4> old_actions_{};
  std::array<bool, 4> handler_installed_{};
  // SIGTSTP (Ctrl-Z) gives the terminal back while the process is stopped
  // and takes raw mode again when it is continued.
  struct sigaction old_stop_ {};
  bool stop_installed_ = false;
};

}  // namespace feston
