// The web page's choice of its online server.
#include "app/page_server.h"

#include <gtest/gtest.h>

namespace Corvanta::Tessellon::App {
namespace {

// The sources stand in order of preference: the given address, the stored preference, then the
// page's own protocol and host. An empty string means the source is absent, which is no cause for
// a warning.
struct Case {
  const char* name;
  const char* given;
  const char* preference;
  // Written with its colon. "http:" leads to ws and "https:" to wss, both on port 7650 with the
  // path /play.
  const char* protocol;
  const char* host;
  const char* url;  // the address chosen
  // One for each source passed over: "BothBad" rejects the given address and the preference, hence
  // 2.
  std::size_t warnings;
};

class PageServerTest : public testing::TestWithParam<Case> {};

TEST_P(PageServerTest, ChoosesTheAddress) {
  const Case& c = GetParam();
  const PageServer chosen = ChoosePageServer(c.given, c.preference, c.protocol, c.host);
  EXPECT_EQ(Online::ToUrl(chosen.address), c.url);
  EXPECT_EQ(chosen.warnings.size(), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PageServerTest,
    testing::Values(
        Case{"TheGivenAddressFirst", "ws://127.0.0.1:9000/play", "wss://stored.example:443/play",
             "http:", "page.example", "ws://127.0.0.1:9000/play", 0},
        Case{"AGivenSecureAddress", "WSS://games.example/play", "", "https:", "page.example",
             "wss://games.example:443/play", 0},
        Case{"ThePreferenceWhenNoneIsGiven", "", "wss://stored.example:8443/play",
             "http:", "page.example", "wss://stored.example:8443/play", 0},
        Case{"ThePagesHostOverHttp", "", "", "http:", "127.0.0.1", "ws://127.0.0.1:7650/play", 0},
        Case{"ThePagesHostOverHttps", "", "", "https:", "games.example",
             "wss://games.example:7650/play", 0},
        Case{"ThePagesIpv6Host", "", "", "http:", "[::1]", "ws://[::1]:7650/play", 0},
        // Another scheme, a script, user information: passed over, with a word why.
        Case{"AGivenHttpAddressIsNotUsed", "http://evil.example/", "", "http:", "page.example",
             "ws://page.example:7650/play", 1},
        Case{"AGivenScriptIsNotUsed", "javascript:alert(1)", "ws://stored.example:7650/play",
             "http:", "page.example", "ws://stored.example:7650/play", 1},
        Case{"UserInformationIsNotUsed", "ws://user:secret@evil.example/play", "",
             "http:", "page.example", "ws://page.example:7650/play", 1},
        Case{"ABadPreferenceIsPassedOver", "", "ftp://stored.example/", "https:", "games.example",
             "wss://games.example:7650/play", 1},
        Case{"BothBad", "ws://", "not an address", "http:", "page.example",
             "ws://page.example:7650/play", 2},
        // A page from a file has no host: the server on this machine.
        Case{"NoHost", "", "", "file:", "", "ws://127.0.0.1:7650/play", 0},
        Case{"AnOddHost", "", "", "http:", "bad host", "ws://127.0.0.1:7650/play", 1}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace Corvanta::Tessellon::App
