// Server addresses as the command line and the preference give them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "online_client/server_address.h"

namespace Corvanta::Tessellon::Online {
namespace {

// Each case pairs a text with the address it should give; an empty `expected` means the text must
// be refused. `name` ends up in the test's name, so it has to be unique and made of letters and
// digits.
struct AddressCase {
  std::string name;
  std::string url;
  std::optional<ServerAddress> expected;
};

class ServerAddressTest : public testing::TestWithParam<AddressCase> {};

TEST_P(ServerAddressTest, ParsesOnlyWebSocketAddresses) {
  // Comparing the optionals whole covers both outcomes: an address must match in every field, and
  // a refusal equals only an empty `expected`.
  EXPECT_EQ(ParseServerAddress(GetParam().url), GetParam().expected);
}

// A missing port becomes 80 for ws and 443 for wss, and a missing path becomes "/". The port is
// kept as text but normalised, so "07650" gives "7650", and IPv6 brackets are not part of the
// host. 65536 is one above the largest port.
INSTANTIATE_TEST_SUITE_P(
    Urls, ServerAddressTest,
    testing::Values(
        AddressCase{"LocalDefault", kLocalServer,
                    ServerAddress{false, "127.0.0.1", "7650", "/play"}},
        AddressCase{"SecureWithoutPort", "wss://example.org/play",
                    ServerAddress{true, "example.org", "443", "/play"}},
        AddressCase{"PlainWithoutPath", "ws://lan-box:9000",
                    ServerAddress{false, "lan-box", "9000", "/"}},
        AddressCase{"SchemeInCapitals", "WS://Host/x", ServerAddress{false, "Host", "80", "/x"}},
        AddressCase{"IPv6", "ws://[::1]:7650/play", ServerAddress{false, "::1", "7650", "/play"}},
        AddressCase{"LeadingZerosOfPort", "ws://h:07650/", ServerAddress{false, "h", "7650", "/"}},
        AddressCase{"Http", "http://127.0.0.1:7650/play", std::nullopt},
        AddressCase{"NoScheme", "127.0.0.1:7650", std::nullopt},
        AddressCase{"Empty", "", std::nullopt},
        AddressCase{"NoHost", "ws://:7650/play", std::nullopt},
        AddressCase{"PortZero", "ws://h:0/", std::nullopt},
        AddressCase{"PortTooLarge", "ws://h:65536/", std::nullopt},
        AddressCase{"PortNotANumber", "ws://h:port/", std::nullopt},
        AddressCase{"EmptyPort", "ws://h:/", std::nullopt},
        AddressCase{"UserInformation", "ws://me:secret@h/", std::nullopt},
        AddressCase{"Space", "ws://h /play", std::nullopt},
        AddressCase{"LineBreak", "ws://h/pl\nay", std::nullopt},
        AddressCase{"UnclosedBracket", "ws://[::1:7650/", std::nullopt},
        AddressCase{"ForeignHostCharacter", "ws://h;rm/", std::nullopt}),
    [](const auto& tc) { return tc.param.name; });

// The port is written even where the input left it out, so the text may differ from what was
// parsed. The host "::1" gets its brackets back, or its colons would run into the port's.
TEST(ServerAddressUrlTest, WritesTheAddressBackWithItsPort) {
  EXPECT_EQ(ToUrl(*ParseServerAddress("wss://example.org/play")), "wss://example.org:443/play");
  EXPECT_EQ(ToUrl(*ParseServerAddress("ws://[::1]:7650/play")), "ws://[::1]:7650/play");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Online
