#pragma once
// Where the online server listens: a ws:// (plain, for the machine itself or a LAN) or wss://
// (TLS, the certificate checked) address, parsed without touching the network.
#include <optional>
#include <string>
#include <string_view>

namespace Corvanta::Tessellon::Online {

struct ServerAddress {
  bool secure = false;       // wss://
  std::string host;          // a name, an IPv4 address, or an IPv6 address without brackets
  std::string port;          // decimal; 80 or 443 when the address names none
  std::string target = "/";  // the path asked for in the WebSocket handshake
  friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// The address the game uses when neither --server nor the preference names one: the server
// that `scripts/server` starts on this machine.
inline constexpr const char* kLocalServer = "ws://127.0.0.1:7650/play";

// `url` as ws://HOST[:PORT][/PATH] or wss://..., the scheme in any letter case; none when it
// is not such an address (another scheme, no host, a port outside 1 to 65535, user
// information, spaces or control characters).
std::optional<ServerAddress> ParseServerAddress(std::string_view url);

// The address written back as a URL (for messages).
std::string ToUrl(const ServerAddress& address);

}  // namespace Corvanta::Tessellon::Online
