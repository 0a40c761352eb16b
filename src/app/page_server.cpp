/*
 * Tries the candidate addresses in order and stops at the first that parses; each non-empty one
 * that fails leaves a warning, while an empty one is skipped silently.
 */
#include "app/page_server.h"

namespace Corvanta::Tessellon::App {

PageServer ChoosePageServer(std::string_view given, std::string_view preference,
                            std::string_view pageProtocol, std::string_view pageHost) {
  PageServer chosen;
  const auto take = [&chosen](std::string_view url, const char* what) {
    if (url.empty()) return false;
    if (auto address = Online::ParseServerAddress(url)) {
      chosen.address = *address;
      return true;
    }
    chosen.warnings.push_back(std::string(what) +
                              " is not a ws:// or wss:// address; it is not used");
    return false;
  };
  if (take(given, "the page's server address") || take(preference, "the preference ServerAddress"))
    return chosen;
  const std::string scheme = pageProtocol == "https:" ? "wss://" : "ws://";
  if (!pageHost.empty() &&
      take(scheme + std::string(pageHost) + ":" + kServerPort + "/play", "the page's host"))
    return chosen;
  // Not tested, so the built-in address must parse.
  chosen.address = *Online::ParseServerAddress(Online::kLocalServer);
  return chosen;
}

}  // namespace Corvanta::Tessellon::App
