#pragma once
// Runs the tessellon executable in a child process, as a player's shell would.
#include <filesystem>
#include <string>
#include <vector>

namespace Corvanta::Tessellon::App::Testing {

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output and standard error
};

// `environment` entries are NAME=VALUE, set for the child only (NAME= unsets).
RunResult RunTessellon(const std::vector<std::string>& args,
                       const std::vector<std::string>& environment = {});

// A fresh empty folder for one test, in a tree of this test process's own.
std::filesystem::path FreshFolder(const std::string& name);

void WriteFile(const std::filesystem::path& file, const std::string& text);

}  // namespace Corvanta::Tessellon::App::Testing
