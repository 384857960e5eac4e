// The fixture of the unit tests: every fake, a Platform over them and a
// fresh RunState, with builders for FESTON.INI and FESTON.DAT.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/failure.h"
#include "fakes/fake_console.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_services.h"
#include "settings/run_state.h"

namespace feston {

/// Expects `action` to raise `code`; returns the failure's detail.
std::string ExpectFailure(int code, const std::function<void()>& action);

/// A text field padded with spaces (or cut) to `width`.
std::string Field(std::string_view text, int width);

/// A record with the name and screen file padded with spaces.
HolidayRecord MakeRecord(std::string_view name, std::string_view screen_file, int rule_type,
                         int month = 0, int day_or_weekday = 0, int offset_or_week = 0,
                         int weekday_offset = 0, int state = kStateOn);

/// The 56 bytes of each record, one after the other.
std::string DatBytes(const std::vector<HolidayRecord>& records);

class PlatformTest : public ::testing::Test {
 protected:
  PlatformTest() : shell(files, console), run(std::make_unique<RunState>()) {}

  /// Writes FESTON.INI with the lines joined by CR LF (and a final CR LF).
  void WriteIni(std::initializer_list<std::string> lines);
  /// Writes FESTON.DAT from records.
  void WriteDat(const std::vector<HolidayRecord>& records);

  FakeFileSystem files;
  FakeConsole console;
  FakeShell shell;
  FakePrinter printer;
  FixedClock clock;
  ScriptedRandom random;
  Platform os{console, printer, shell, files, clock, random};
  std::unique_ptr<RunState> run;
};

}  // namespace feston
