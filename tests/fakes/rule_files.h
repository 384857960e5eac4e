// Rule files kept in memory by path, read through the reader the rule-file
// parser is given, as tools/rule_include.h reads them from the disk.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "rule_file.h"

namespace feston {

class RuleFiles {
 public:
  explicit RuleFiles(std::map<std::string, std::string> files) : files_(std::move(files)) {}

  RuleFileReader Reader() {
    return [this](const std::string& path, std::string* text, std::string* error) {
      reads.push_back(path);
      const auto found = files_.find(path);
      if (found == files_.end()) {
        *error = "No such file or directory";
        return false;
      }
      *text = found->second;
      return true;
    };
  }

  RuleFile Parse(const std::string& path) { return ParseRuleFile(files_.at(path), path, Reader()); }

  std::vector<std::string> reads;  // every path asked for, in order

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace feston
