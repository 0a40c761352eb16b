#include "computer/engine_library.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

#include "computer/minimax.h"
#include "fake_tsgame.h"

namespace Corvanta::Tessellon::Minimax {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

void ExpectLoadError(const std::function<void()>& call, const std::string& named) {
  try {
    call();
    ADD_FAILURE() << "no error; expected one naming " << named;
  } catch (const EngineLoadError& error) {
    EXPECT_THAT(error.what(), HasSubstr(named));
  }
}

class EngineLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeTsGame::Reset();
    // A fresh name every time: the dynamic loader hands back a library it
    // has already opened under the same path, even once the file is gone.
    static int serial = 0;
    _folder = fs::temp_directory_path() /
              ("tessellon-engine-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(_folder);
    fs::create_directories(_folder);
  }
  void TearDown() override {
    EngineLibrary::Instance().SetLibraryPath({});
    fs::remove_all(_folder);
  }

  fs::path _folder;
};

TEST_F(EngineLibraryTest, MissingLibraryIsRaisedByTheFirstCall) {
  const auto missing = _folder / "libTsGame.so";
  EngineLibrary::Instance().SetLibraryPath(missing);
  ExpectLoadError([] { Minimax bridge(4, 4, 2, 1); }, missing.string());
  // Not remembered as missing: once the file is there, the next call loads it.
  fs::copy_file(FAKE_TSGAME_PATH, missing);
  Minimax bridge(4, 4, 2, 1);
}

TEST_F(EngineLibraryTest, MissingEntryPointIsRaisedByItsFirstCall) {
  EngineLibrary::Instance().SetLibraryPath(FAKE_TSGAME_PARTIAL_PATH);
  auto bridge = std::make_shared<Minimax>(4, 4, 2, 1);  // TsGame_New is there
  ExpectLoadError([&] { bridge->AddLine(1, 0, SegmentDirection::Horizontal); }, "TsGame_AddLine");
  ExpectLoadError([&] { bridge->AddLine(1, 0, SegmentDirection::Horizontal); }, "TsGame_AddLine");
  // Raised to the caller, not on the search thread.
  ExpectLoadError([&] { bridge->AiMove(); }, "TsGame_MyMove");
  EXPECT_TRUE(bridge->GetLastSegments().empty());
}

TEST_F(EngineLibraryTest, TheFirstFolderComesBeforeTheSearchPath) {
  // The partial fake under the full fake's file name: found first, so its
  // missing entry point shows which copy was loaded.
  const std::string name = fs::path(FAKE_TSGAME_PATH).filename();
  fs::copy_file(FAKE_TSGAME_PARTIAL_PATH, _folder / name);
  EngineLibrary first(name, _folder);
  EXPECT_NE(first.Resolve(EntryPoint::New), nullptr);
  ExpectLoadError([&] { first.Resolve(EntryPoint::AddLine); }, "TsGame_AddLine");
}

TEST_F(EngineLibraryTest, TheSearchPathIsTriedWhenTheFirstFolderHasNoLibrary) {
  // The test executable's run path holds the fake, the empty folder does not.
  EngineLibrary fallback(fs::path(FAKE_TSGAME_PATH).filename(), _folder);
  EXPECT_NE(fallback.Resolve(EntryPoint::AddLine), nullptr);

  EngineLibrary nowhere("libTsGameNowhere.so", _folder);
  ExpectLoadError([&] { nowhere.Resolve(EntryPoint::New); }, "libTsGameNowhere.so");
}

}  // namespace
}  // namespace Corvanta::Tessellon::Minimax
