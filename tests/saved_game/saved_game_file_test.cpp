// The saved game's file as a player's machine may hold it: a pipe, a device, a huge or sparse
// file, a folder, a damaged text, older set-aside copies, a link to someone else's file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "saved_game/saved_game.h"

namespace Corvanta::Tessellon {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Runs SavedGames::Write and Load on real entries in a temporary folder that the fixture makes
// anew for each test and deletes afterwards. In the parameterised suite a case puts one unusable
// thing at File(), and a single Load must give no game, a warning with the reason, and the same
// entry renamed to Aside(). Further tests put older set-aside names or a link in the way and check
// what becomes of them.
void WriteText(const fs::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

class SavedGameFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A parameterised test's name holds a slash, as in IsSetAsideWithAWarningAndNotRead/APipe,
    // which in a path would mean a nested folder.
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() /
          ("tessellon-saved-game-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path File() const { return dir / SavedGames::kFileName; }
  // "<file>.damaged", then ".damaged.1"...
  fs::path Aside(int number = 0) const {
    // Appending with += extends the last name, where / would make a child: Aside(2) is File()
    // followed by .damaged.2, and Aside(0) has no number.
    fs::path name = File();
    name += ".damaged";
    if (number > 0) name += '.' + std::to_string(number);
    return name;
  }
  static void Write(const fs::path& p, const std::string& content) { WriteText(p, content); }
  // A file that can't be opened reads as an empty string, so comparing with non-empty text also
  // proves that the file is there.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static SavedGame AGame() {
    SavedGame game;
    game.mode = GameMode::SinglePlayer;
    game.aiPlayer = 2;
    game.hintsUsed = 4;
    game.record = *Model::GameRecord::FromText("1 h1.0\n2 v0.1\n", 5);
    return game;
  }
  fs::path dir;
};

TEST_F(SavedGameFileTest, AWrittenGameLoadsAsItWas) {
  std::string error;
  ASSERT_TRUE(SavedGames::Write(File(), AGame(), &error)) << error;
  const SavedGames::LoadResult saved = SavedGames::Load(File());
  ASSERT_TRUE(saved.game) << saved.warning;
  EXPECT_EQ(saved.warning, "");
  EXPECT_EQ(saved.game->record, AGame().record);
  EXPECT_EQ(saved.game->hintsUsed, 4);
  EXPECT_EQ(saved.game->aiPlayer, 2);
  // One entry in the folder means that Write left no temporary file behind and Load set nothing
  // aside.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// What is not a game to continue: never taken for one, never read past the cap nor waited on,
// and moved aside whole under the first free name.
struct UnusableCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
  const char* reason;
};

class UnusableSavedGameTest : public SavedGameFileTest,
                              public ::testing::WithParamInterface<UnusableCase> {};

TEST_P(UnusableSavedGameTest, IsSetAsideWithAWarningAndNotRead) {
  GetParam().make(File());
  struct stat before {};
  // lstat looks at the link itself; stat would report the inode and mode of /dev/zero for the link
  // case.
  ASSERT_EQ(::lstat(File().c_str(), &before), 0);
  const SavedGames::LoadResult saved = SavedGames::Load(File());
  EXPECT_FALSE(saved.game);
  EXPECT_THAT(saved.warning, HasSubstr(GetParam().reason));
  EXPECT_THAT(saved.warning, HasSubstr(Aside().string()));
  EXPECT_FALSE(fs::exists(fs::symlink_status(File())));
  struct stat after {};
  ASSERT_EQ(::lstat(Aside().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "renamed, not copied";
  EXPECT_EQ(after.st_mode, before.st_mode);
}

// Opening a pipe that has no writer blocks, and /dev/zero has no end, so a Load that simply read
// the file would hang here. The NUL case gives the length 20 (14 characters of JSON, the NUL, 5
// more) because a plain C string would end at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Files, UnusableSavedGameTest,
    ::testing::Values(
        UnusableCase{"APipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); },
                     "not a regular file"},
        UnusableCase{"ALinkToAnEndlessDevice",
                     [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                     "not a regular file"},
        UnusableCase{"ASparseHugeFile",
                     [](const fs::path& f) {
                       { std::ofstream(f) << "{"; }
                       // The inner block has closed the stream, so the brace is written before the
                       // file grows to 1 GiB; the added part reads as zeros.
                       fs::resize_file(f, std::uintmax_t{1} << 30);
                     },
                     "larger than"},
        UnusableCase{"AFolder", [](const fs::path& f) { fs::create_directory(f); }, "folder"},
        UnusableCase{"DeepNesting",
                     [](const fs::path& f) { WriteText(f, "{\"a\": " + std::string(100000, '[')); },
                     "deeper"},
        UnusableCase{
            "ANul",
            [](const fs::path& f) { WriteText(f, std::string("{\"version\": 1}\0 more", 20)); },
            "NUL"},
        UnusableCase{"ARecordThatDoesNotReplay",
                     [](const fs::path& f) {
                       WriteText(f, R"({"version": 1, "mode": 1, "boardSize": 4, "aiPlayer": -1,)"
                                    R"( "hintsUsed": 0, "record": "1 h9.0"})");
                     },
                     "does not replay"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The names 0, 1 and 2 are taken by a file, a folder and a link, so the first free one is
// Aside(3). A rename onto the file or the link would silently replace it.
TEST_F(SavedGameFileTest, ASetAsideGameNeverReplacesAnOlderOne) {
  Write(Aside(), "the first damaged game");
  fs::create_directory(Aside(1));
  Write(dir / "mine", "precious");
  fs::create_symlink(dir / "mine", Aside(2));
  Write(File(), "not a game");
  const SavedGames::LoadResult saved = SavedGames::Load(File());
  EXPECT_FALSE(saved.game);
  EXPECT_THAT(saved.warning, HasSubstr(Aside(3).string()));
  EXPECT_EQ(Read(Aside(3)), "not a game");
  EXPECT_EQ(Read(Aside()), "the first damaged game");
  EXPECT_TRUE(fs::is_directory(Aside(1)));
  EXPECT_EQ(Read(dir / "mine"), "precious");
}

TEST_F(SavedGameFileTest, AGameThatCannotBeSetAsideIsLeftAsItIs) {
  Write(Aside(), "taken");
  // With the unnumbered name this makes 100 taken names, after which Load is expected to give up
  // rather than overwrite one.
  for (int number = 1; number <= 99; ++number) Write(Aside(number), "taken");
  Write(File(), "not a game");
  const SavedGames::LoadResult saved = SavedGames::Load(File());
  EXPECT_FALSE(saved.game);
  EXPECT_THAT(saved.warning, HasSubstr("left as it is"));
  EXPECT_EQ(Read(File()), "not a game");
}

TEST_F(SavedGameFileTest, AGameIsNotWrittenThroughALinkToAnotherKindOfFile) {
  Write(dir / "notes.txt", "my notes");
  // The relative target resolves against the folder that holds the link, not the working
  // directory.
  fs::create_symlink("notes.txt", File());
  std::string error;
  EXPECT_FALSE(SavedGames::Write(File(), AGame(), &error));
  EXPECT_THAT(error, HasSubstr("notes.txt"));
  EXPECT_EQ(Read(dir / "notes.txt"), "my notes");
  // A link to a game kept elsewhere is written through.
  ASSERT_TRUE(SavedGames::Write(dir / "elsewhere.json", AGame(), &error)) << error;
  fs::remove(File());
  fs::create_symlink("elsewhere.json", File());
  SavedGame later = AGame();
  // The file elsewhere already holds 4 hints, so reading 5 there shows that the write went through
  // the link.
  later.hintsUsed = 5;
  ASSERT_TRUE(SavedGames::Write(File(), later, &error)) << error;
  EXPECT_EQ(SavedGames::Load(dir / "elsewhere.json").game->hintsUsed, 5);
}

}  // namespace
}  // namespace Corvanta::Tessellon
