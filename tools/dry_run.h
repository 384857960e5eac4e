// The program's own procedures run on a board without touching it: files are
// read from the disk, and every change stays in memory. feston-dat uses it
// to date a year, to show what a run on a given day would install, and to
// check a database. Tested by tests/tools/dry_run_test.cc.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/builtin_shell.h"
#include "platform/memory_file_system.h"
#include "platform/screen_model.h"
#include "platform/services.h"
#include "platform/system_services.h"
#include "settings/run_state.h"

namespace feston {

/// A console that keeps its screen and never waits for a key.
class QuietConsole : public ModelConsole {
 public:
  bool KeyWaiting() override { return true; }
  /// Kept, not written: what a run would have written to standard error.
  void ErrorLine(std::string_view line) override { error_lines.emplace_back(line); }
  std::vector<std::string> error_lines;

 protected:
  std::optional<std::string> ReadLine() override { return std::nullopt; }
};

/// The services of a dry run on the date "MM-DD-YYYY", over `disk`, which
/// it only reads; every file it writes, replaces or removes changes only
/// `files`. Without a disk the run sees only the files added to `files`.
class DryRun {
 public:
  DryRun(FileSystem& disk, std::string date);
  explicit DryRun(std::string date);

  MemoryFileSystem files;
  QuietConsole console;
  std::vector<std::string> commands;  // every command line handed to the interpreter
  std::unique_ptr<RunState> run;
  Platform& os() { return os_; }

 private:
  DryRun(FileSystem* disk, std::string date);

  class Shell : public CommandShell {
   public:
    explicit Shell(DryRun& owner) : owner_(owner), real_(owner.files, owner.console) {}
    void RunCommand(std::string_view command_line) override {
      owner_.commands.emplace_back(command_line);
      real_.RunCommand(command_line);
    }

   private:
    DryRun& owner_;
    BuiltinShell real_;
  };
  class Printer : public LinePrinter {
   public:
    void Open() override {}
    void Close() override {}

   protected:
    void Send(std::string_view) override {}
  };
  class FixedDate : public Clock {
   public:
    explicit FixedDate(std::string date) : date_(std::move(date)) {}
    std::string SystemDate() override { return date_; }

   private:
    std::string date_;
  };

  Shell shell_;
  Printer printer_;
  FixedDate clock_;
  SystemRandom random_;
  Platform os_;
};

}  // namespace feston
