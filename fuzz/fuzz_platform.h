// Every fake service and a Platform over them, fresh for each fuzz input.
#pragma once

#include "fakes/fake_console.h"
#include "fakes/fake_file_system.h"
#include "fakes/fake_services.h"
#include "platform/services.h"

namespace feston {

struct FuzzPlatform {
  FakeFileSystem files;
  FakeConsole console;
  FakeShell shell{files, console};
  FakePrinter printer;
  FixedClock clock;
  ScriptedRandom random;
  Platform os{console, printer, shell, files, clock, random};
};

}  // namespace feston
