#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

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

  // Runs `body` (returning "" when all went well, else what went wrong) in a forked child, and returns
  // its report. With `unprivileged`, a child running as root first hands the folder to the user nobody
  // and becomes it, so that file permissions bind it; its report is then "skip" when it cannot.
  template <typename Body>
  std::string RunInChild(Body body, bool unprivileged = false) const {
    constexpr uid_t kNobody = 65534;
    int channel[2];
    if (pipe(channel) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
      close(channel[0]);
      std::string report;
      if (unprivileged && geteuid() == 0) {
        std::error_code ignored;
        if (chown(root.c_str(), kNobody, kNobody) != 0) report = "skip";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ignored)) {
          if (lchown(entry.path().c_str(), kNobody, kNobody) != 0) report = "skip";
        }
        if (report.empty() && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) report = "skip";
      }
      if (report.empty()) report = body();
      for (std::size_t done = 0; done < report.size();) {
        const ssize_t wrote = write(channel[1], report.data() + done, report.size() - done);
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
      }
      _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (the child died)";
    return report;
  }
};
