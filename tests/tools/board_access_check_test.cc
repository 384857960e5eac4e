#include "board_access_check.h"

#include <gtest/gtest.h>

#include "base/failure_codes.h"
#include "fakes/fake_file_system.h"

namespace feston {
namespace {

Settings BoardSettings() {
  Settings settings;
  settings.source_path = "screens\\";
  settings.target_path = "bbs\\";
  settings.ansi_ext = ".ANS";
  settings.ascii_ext = ".ASC";
  settings.ascii_ext_written = ".asc";
  settings.target_names[1] = "WELCOME";
  settings.target_count = 1;
  return settings;
}

// The directories whose new files CheckBoardWritable asked about, and the
// existing files it asked about, as given.
std::vector<std::string> Probed(const FakeFileSystem& files) {
  std::vector<std::string> places;
  for (const std::string& name : files.checked) {
    const std::size_t cut = name.find_last_of('\\');
    const std::string file = cut == std::string::npos ? name : name.substr(cut + 1);
    places.push_back(file.rfind(".feston-", 0) == 0
                         ? name.substr(0, name.size() - file.size()) + "(new)"
                         : name);
  }
  return places;
}

TEST(CheckBoardWritable, ProbesWhatARunWrites) {
  struct Case {
    const char* why;
    std::string archive;
    float sequence;
    bool targets_exist;
    std::vector<std::string> probed;
  };
  const Case kCases[] = {
      {"new targets only", "", 0, false, {"bbs\\(new)"}},
      {"old targets too", "", 0, true, {"bbs\\(new)", "bbs\\WELCOME.ANS", "bbs\\WELCOME.asc"}},
      {"an archive unpacked into SOURCEPATH", "H.ZIP", 0, false, {"bbs\\(new)", "screens\\(new)"}},
      {"SEQUENCE=2 saves LAST= in a new FESTON.INI", "", 2, false, {"bbs\\(new)", "(new)"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    Settings settings = BoardSettings();
    settings.archive_name = c.archive;
    settings.sequence = c.sequence;
    FakeFileSystem files;
    if (c.targets_exist) {
      files.Add("bbs\\WELCOME.ANS", "old");
      files.Add("bbs\\WELCOME.ASC", "old");
    }
    std::vector<Finding> findings;
    CheckBoardWritable(settings, files, &findings);
    EXPECT_TRUE(findings.empty()) << findings.front().message;
    EXPECT_EQ(c.probed, Probed(files));
  }
}

TEST(CheckBoardWritable, SaysWhatCannotBeWrittenAndTheCode) {
  struct Case {
    const char* why;
    std::string failing;  // a name that raises 75, or "" for a missing bbs\ (76)
    std::string expected;
  };
  const Case kCases[] = {
      {"a missing TARGETPATH", "", "TARGETPATH bbs/ takes no new files as uid "},
      {"a read-only old target", "bbs\\WELCOME.ANS",
       "the target bbs/WELCOME.ANS cannot be written"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.why);
    FakeFileSystem files;
    if (c.failing.empty()) {
      files.MissingDirectory("BBS\\");
    } else {
      files.Add(c.failing, "old");
      files.FailName(c.failing, ErrAccessDenied);
    }
    std::vector<Finding> findings;
    CheckBoardWritable(BoardSettings(), files, &findings);
    ASSERT_EQ(1u, findings.size());
    EXPECT_TRUE(findings[0].error);
    EXPECT_TRUE(findings[0].about_ini);
    EXPECT_NE(std::string::npos, findings[0].message.find(c.expected)) << findings[0].message;
    const std::string code = c.failing.empty() ? "76" : "75";
    EXPECT_NE(std::string::npos, findings[0].message.find("every run ends with code " + code))
        << findings[0].message;
  }
}

}  // namespace
}  // namespace feston
