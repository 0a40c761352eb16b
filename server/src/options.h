#pragma once
// The server's command line.
#include <optional>
#include <string>
#include <vector>

#include "settings.h"

namespace Tessellon::Server {

struct Options {
  Settings settings;
  bool help = false;
  bool version = false;
};

// Reads the arguments (without the program name). Throws std::invalid_argument with a message
// for the user on a bad one. The database defaults to tessellon.sqlite in the data folder.
Options ParseOptions(const std::vector<std::string>& arguments);
std::string Usage();
// $XDG_DATA_HOME/tessellon-server, else ~/.local/share/tessellon-server.
std::string DefaultDataFolder();

}  // namespace Tessellon::Server
