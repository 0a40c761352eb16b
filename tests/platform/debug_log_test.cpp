// The debug log keeps every entry and echoes those of at least its echo level.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/debug_log.h"

namespace Platform {
namespace {

struct EchoCase {
  const char* name;
  LogLevel minimum;
  const char* echoed;  // what reaches the stream of one info, one warning and one error line
};

class DebugLogEchoTest : public testing::TestWithParam<EchoCase> {};

TEST_P(DebugLogEchoTest, EchoesFromItsLevelAndKeepsEverything) {
  std::ostringstream stream;
  DebugLog log;
  log.SetEchoLevel(GetParam().minimum);
  log.SetEcho(&stream);
  log.Log("note");
  log.Warning("odd");
  log.Error("bad");
  log.SetEcho(nullptr);
  const std::string out = stream.str();
  const std::string expected = GetParam().echoed;
  for (const char* word : {"note", "odd", "bad"})
    EXPECT_EQ(out.find(word) != std::string::npos, expected.find(word) != std::string::npos)
        << word << " in: " << out;
  EXPECT_EQ(log.Lines().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Levels, DebugLogEchoTest,
                         testing::Values(EchoCase{"Info", LogLevel::Info, "note odd bad"},
                                         EchoCase{"Warning", LogLevel::Warning, "odd bad"},
                                         EchoCase{"Error", LogLevel::Error, "bad"}),
                         [](const auto& tc) { return std::string(tc.param.name); });

}  // namespace
}  // namespace Platform
