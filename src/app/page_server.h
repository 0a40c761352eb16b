#pragma once
// The online server of the web page: the address the page is given (its `?server=`), else the
// player's preference, else the server on the page's own host at the server's usual port
// (ws:// for a page over http, wss:// for one over https). An address given or stored that is
// no ws:// or wss:// URL is passed over with a warning; nothing else is taken from the page's
// address.
#include <string>
#include <string_view>
#include <vector>

#include "online_client/server_address.h"

namespace Corvanta::Tessellon::App {

// The port tessellon-server listens on unless told otherwise.
inline constexpr const char* kServerPort = "7650";

struct PageServer {
  Online::ServerAddress address;
  std::vector<std::string> warnings;
};

// `given`: the page's ?server= (empty: none); `preference`: the stored address (empty: none);
// `pageProtocol` and `pageHost`: the page's own, as the browser has them ("https:",
// "example.org" or "[::1]").
PageServer ChoosePageServer(std::string_view given, std::string_view preference,
                            std::string_view pageProtocol, std::string_view pageHost);

}  // namespace Corvanta::Tessellon::App
