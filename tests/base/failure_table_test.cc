// Tests that the manual page and the README list the codes of the one table.
#include "base/failure_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace feston {
namespace {

std::string ReadSource(const std::string& name) {
  std::ifstream in(std::string(FESTON_SOURCE_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The exit statuses that follow "Error!!!!" in the manual page, each code
// with its short meaning: "248 archive missing, 249 no target file, ...".
std::map<int, std::string> ManualMeanings() {
  const std::string page = ReadSource("man/feston.1");
  const std::size_t start = page.find(".BR Error!!!! :\n");
  const std::size_t end = page.find("README.md says", start);
  EXPECT_NE(std::string::npos, start) << "the exit statuses in man/feston.1";
  EXPECT_NE(std::string::npos, end);
  if (start == std::string::npos || end == std::string::npos) {
    return {};
  }
  std::string list = page.substr(start + 16, end - start - 16);
  for (char& ch : list) {
    ch = ch == '\n' ? ' ' : ch;
  }
  std::map<int, std::string> meanings;
  const std::regex item(R"((\d+) ([^,;]+?)[,;.] )");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), item); it != std::sregex_iterator();
       ++it) {
    const int code = std::stoi((*it)[1]);
    EXPECT_TRUE(meanings.emplace(code, (*it)[2]).second) << "code " << code << " listed twice";
  }
  return meanings;
}

TEST(FailureTable, ManualListsEveryCodeWithItsShortMeaning) {
  std::map<int, std::string> manual = ManualMeanings();
  for (const FailureInfo& info : FailureTable()) {
    SCOPED_TRACE(info.name);
    auto it = manual.find(info.code);
    ASSERT_NE(manual.end(), it) << "man/feston.1 does not list code " << info.code;
    EXPECT_EQ(info.manual, it->second);
    manual.erase(it);
  }
  for (const auto& [code, meaning] : manual) {
    ADD_FAILURE() << "man/feston.1 lists code " << code << " (" << meaning
                  << "), which the program never raises";
  }
}

TEST(FailureTable, ReadmeTableListsEveryCode) {
  const std::string readme = ReadSource("README.md");
  std::set<int> listed;
  const std::regex row(R"(\n\| (\d+) \|)");
  for (auto it = std::sregex_iterator(readme.begin(), readme.end(), row);
       it != std::sregex_iterator(); ++it) {
    listed.insert(std::stoi((*it)[1]));
  }
  std::set<int> codes;
  for (const FailureInfo& info : FailureTable()) {
    codes.insert(info.code);
  }
  EXPECT_EQ(codes, listed) << "the failure codes in README.md's table";
}

TEST(FailureTable, EveryCodeIsOnceAndSaysWhatItMeans) {
  std::set<int> seen;
  for (const FailureInfo& info : FailureTable()) {
    SCOPED_TRACE(info.name);
    EXPECT_TRUE(seen.insert(info.code).second);
    EXPECT_GE(info.code, 1);
    EXPECT_LE(info.code, 255);
    ASSERT_NE(nullptr, info.cause);
    EXPECT_NE('\0', info.cause[0]);
    EXPECT_EQ(&info, FindFailure(info.code));
  }
  EXPECT_EQ(nullptr, FindFailure(2)) << "2 is the status for a bad option, not a failure";
}

}  // namespace
}  // namespace feston
