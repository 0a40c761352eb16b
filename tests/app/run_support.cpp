#include "run_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

namespace Corvanta::Tessellon::App::Testing {

namespace {

// Appends `word` in single quotes, as the shell reads it back unchanged.
void AppendQuoted(std::string& command, const std::string& word) {
  command += " '";
  for (char c : word) {
    if (c == '\'')
      command += "'\\''";
    else
      command += c;
  }
  command += '\'';
}

}  // namespace

RunResult RunTessellon(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment) {
  std::string command = "env";
  for (const std::string& setting : environment) {
    if (setting.ends_with('=')) {
      command += " -u";
      AppendQuoted(command, setting.substr(0, setting.size() - 1));
    } else {
      AppendQuoted(command, setting);
    }
  }
  AppendQuoted(command, TESSELLON_EXE);
  for (const std::string& arg : args) AppendQuoted(command, arg);
  command += " 2>&1 </dev/null";

  RunResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return result;
  std::array<char, 4096> buffer;
  while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
    result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::filesystem::path FreshFolder(const std::string& name) {
  // One tree per test process: runs of the suite from other build trees on the same machine
  // (or ctest's other processes) must not wipe each other's files mid-test.
  const auto folder = std::filesystem::path(::testing::TempDir()) /
                      ("tessellon_app-" + std::to_string(getpid())) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace Corvanta::Tessellon::App::Testing
