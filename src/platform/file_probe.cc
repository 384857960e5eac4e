// The one existence test of the program. Tested by tests/platform/file_probe_test.cc.
#include "platform/file_probe.h"

#include <string>

namespace feston {

int FileIsPresent(Platform& os, std::string_view name) {
  std::int64_t length = 0;
  {
    std::unique_ptr<File> file = os.files.Open(name, OpenMode::kAppend);
    length = file->Length();
    file->Close();
  }
  if (length < 1) {
    // An empty file counts as absent; remove it so the next probe agrees.
    // The name goes to the interpreter unchanged, trailing spaces and all.
    os.shell.RunCommand("DEL " + std::string(name));
    return 0;
  }
  return 1;
}

}  // namespace feston
