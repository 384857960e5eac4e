// How the names of the files a swap writes are spelled. Tested through
// tests/swap/screen_install_test.cc and tests/swap/board_layout_test.cc.
#include "swap/target_files.h"

#include <algorithm>

namespace feston {

namespace {

// Without an extension setting both spellings are empty, and the capitals
// stand for it.
const std::string& Written(const std::string& written, const std::string& capitals) {
  return written.empty() ? capitals : written;
}

}  // namespace

const std::string& WrittenAnsiExtension(const Settings& settings) {
  return Written(settings.ansi_ext_written, settings.ansi_ext);
}

const std::string& WrittenAsciiExtension(const Settings& settings) {
  return Written(settings.ascii_ext_written, settings.ascii_ext);
}

std::string AsciiVariantName(const Settings& settings, std::string_view name) {
  return std::string(name.substr(0, name.size() - std::min<std::size_t>(4, name.size()))) +
         WrittenAsciiExtension(settings);
}

std::vector<std::string> TargetFilePaths(const Settings& settings) {
  std::vector<std::string> paths;
  for (int h = 1; h <= std::min(settings.target_count, kTargetCapacity); ++h) {
    const std::string& base = settings.target_names[static_cast<std::size_t>(h)];
    paths.push_back(settings.target_path + base + WrittenAnsiExtension(settings));
    paths.push_back(settings.target_path + base + WrittenAsciiExtension(settings));
  }
  return paths;
}

}  // namespace feston
