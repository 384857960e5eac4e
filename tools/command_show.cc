// feston-dat show: a screen file as a caller's ANSI-BBS terminal shows it, on
// this terminal, as plain text through a pipe, or as an HTML page.
// Tested by tests/e2e/test_preview.py.
#include <unistd.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "cli.h"
#include "platform/cp437.h"
#include "preview/ansi_screen.h"
#include "preview/render.h"

namespace feston {

int ShowScreens(const std::vector<std::pair<std::string, std::string>>& files,
                const std::string& html_path, bool headings) {
  std::vector<NamedArt> screens;
  for (const auto& [name, bytes] : files) {
    screens.push_back(NamedArt{name, InterpretAnsi(bytes)});
    if (screens.back().screen.cut_short) {
      std::cerr << "feston-dat: " << name << ": the screen runs past " << kArtRowLimit
                << " rows; the rest is not shown\n";
    }
  }
  if (!html_path.empty()) {
    const std::string title = files.size() == 1 ? files[0].first : "feston-dat screens";
    return WriteFile(html_path, ArtAsHtml(screens, title)) ? 0 : kExitProblem;
  }
  const bool terminal = isatty(STDOUT_FILENO) == 1;
  const bool cp437 = terminal && LocaleCharsetIsCp437();
  std::string out;
  for (const NamedArt& art : screens) {
    if (headings) {
      out += "---- " + art.name + " ----\n";
    }
    out += terminal ? ArtForTerminal(art.screen, cp437) : ArtAsText(art.screen);
  }
  std::cout << out << std::flush;
  return 0;
}

int Show(const Options& options) {
  if (options.positional.size() != 1) {
    return UsageError("show takes one screen file");
  }
  const std::string& path = options.positional[0];
  std::string bytes;
  if (!ReadFile(path, &bytes)) {
    return kExitProblem;
  }
  return ShowScreens({{path, bytes}}, options.html, false);
}

}  // namespace feston
