#include "online_client/server_address.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Corvanta::Tessellon::Online {

namespace {

bool Lower(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Leaves out ':', which is what lets ToUrl tell an IPv6 host by its colon.
bool HostChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_';
}

}  // namespace

std::optional<ServerAddress> ParseServerAddress(std::string_view url) {
  ServerAddress address;
  if (Lower(url, "wss://")) {
    address.secure = true;
    url.remove_prefix(6);
  } else if (Lower(url, "ws://")) {
    url.remove_prefix(5);
  } else {
    return std::nullopt;
  }
  // The cast keeps bytes of 0x80 and above from comparing as negative numbers and being taken for
  // control characters.
  if (std::any_of(url.begin(), url.end(),
                  [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7f; }))
    return std::nullopt;

  // Without a slash, `find` gives npos: the whole rest is the authority and the target keeps its
  // default "/".
  const std::size_t slash = url.find('/');
  std::string_view authority = url.substr(0, slash);
  if (slash != std::string_view::npos) address.target = std::string(url.substr(slash));
  // Tested after the path is split off, so an '@' in the path is allowed.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view port;
  if (authority.starts_with('[')) {  // [IPv6]
    const std::size_t close = authority.find(']');
    // A `close` of 1 means "[]", an empty host.
    if (close == std::string_view::npos || close == 1) return std::nullopt;
    address.host = std::string(authority.substr(1, close - 1));
    if (!std::all_of(address.host.begin(), address.host.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        }))
      return std::nullopt;
    std::string_view rest = authority.substr(close + 1);
    if (!rest.empty()) {
      if (rest.front() != ':') return std::nullopt;
      port = rest.substr(1);
      if (port.empty()) return std::nullopt;
    }
  } else {
    // The first colon ends the host, so IPv6 needs its brackets: "::1" leaves an empty host and
    // "fe80::1" leaves the port ":1", both refused.
    const std::size_t colon = authority.find(':');
    address.host = std::string(authority.substr(0, colon));
    if (colon != std::string_view::npos) {
      port = authority.substr(colon + 1);
      if (port.empty()) return std::nullopt;
    }
    if (address.host.empty() || !std::all_of(address.host.begin(), address.host.end(), HostChar))
      return std::nullopt;
  }

  // Empty here means that no port was written, since both branches above refuse a bare trailing
  // colon.
  if (port.empty()) {
    address.port = address.secure ? "443" : "80";
  } else {
    int n = 0;
    auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), n);
    // The end check refuses trailing text such as "80x", and `error` covers numbers too large for
    // an int. Writing `n` back drops leading zeros: "07650" becomes "7650".
    if (error != std::errc() || end != port.data() + port.size() || n < 1 || n > 65535)
      return std::nullopt;
    address.port = std::to_string(n);
  }
  return address;
}

std::string ToUrl(const ServerAddress& address) {
  const bool v6 = address.host.find(':') != std::string::npos;
  return std::string(address.secure ? "wss://" : "ws://") + (v6 ? "[" : "") + address.host +
         (v6 ? "]" : "") + ":" + address.port + address.target;
}

}  // namespace Corvanta::Tessellon::Online
