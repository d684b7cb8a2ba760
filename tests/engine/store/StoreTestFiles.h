#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// A fresh folder under the test temp dir, removed with everything in it afterwards.
class StoreTestFiles {
  std::filesystem::path root;

public:
  StoreTestFiles() {
    std::string pattern = testing::TempDir() + "storetest-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    root = pattern;
  }
  ~StoreTestFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
  StoreTestFiles(const StoreTestFiles&) = delete;
  StoreTestFiles& operator=(const StoreTestFiles&) = delete;

  std::string Path(const std::string& name) const { return (root / name).string(); }

  // Names in the folder that begin with `prefix`, sorted.
  std::vector<std::string> NamesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
};
