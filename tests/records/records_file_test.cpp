// The records' text and file as a player's machine may hold them: a whole file, one with some
// bad parts, one that is no records file at all, a huge one, a pipe, a folder, links. Nothing
// the file held is lost, and the game goes on counting.
#include "records/records_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "finished_games.h"

namespace Corvanta::Tessellon::Testing {
namespace {

namespace fs = std::filesystem;
using Records::FinishedGame;
using Records::GameRecords;
using Records::Outcome;
using Records::RecordsFile;
using ::testing::HasSubstr;

// Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
// statement, so the file is complete before the next step reads it.
void WriteText(const fs::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

// A file that cannot be opened reads as an empty string, so a missing copy shows up as a failed
// comparison with the expected bytes.
std::string ReadText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Records of three games on two boards, one of two players with names.
GameRecords SomeRecords() {
  GameRecords records;
  // Recent games are listed newest first, so the spoiling cases below find the two-player game at
  // index 0, the loss on 4 dots at 1 and the win on 5 dots at 2.
  records.Add(ComputerGame(5, 2, 2, Outcome::Won, 4));
  records.Add(ComputerGame(4, 20, 1, Outcome::Lost, 3));
  FinishedGame named = TwoPlayerGame(5, Outcome::Drawn, 0);
  named.player1Name = "Ana";
  // Letters outside ASCII, typed directly and as escapes, must survive the trip through the text.
  named.player2Name = "Léo \u00e9t\u00e9";
  records.Add(named);
  return records;
}

TEST(RecordsTextTest, RecordsReadBackAsTheyWere) {
  const GameRecords records = SomeRecords();
  const Records::Parsed parsed = Records::FromText(Records::ToText(records));
  EXPECT_EQ(parsed.damage, "");
  EXPECT_TRUE(parsed.records.Tallies() == records.Tallies());
  EXPECT_EQ(parsed.records.Streak(), records.Streak());
  EXPECT_EQ(parsed.records.BestStreak(), records.BestStreak());
  ASSERT_EQ(parsed.records.Recent().size(), records.Recent().size());
  // Comparing field by field names the field and the game that differ; the whole comparison at the
  // end also covers what is not listed here.
  for (std::size_t i = 0; i < records.Recent().size(); ++i) {
    const FinishedGame& read = parsed.records.Recent()[i];
    const FinishedGame& kept = records.Recent()[i];
    EXPECT_EQ(read.mode, kept.mode) << i;
    EXPECT_EQ(read.aiLevel, kept.aiLevel) << i;
    EXPECT_EQ(read.aiPlayer, kept.aiPlayer) << i;
    EXPECT_EQ(read.finishedAt, kept.finishedAt) << i;
    EXPECT_EQ(read.player1Name, kept.player1Name) << i;
    EXPECT_EQ(read.player2Name, kept.player2Name) << i;
    EXPECT_EQ(read.record, kept.record) << i;
  }
  EXPECT_EQ(parsed.records, records);
}

// A text with one bad part: the rest is read, and the damage is named.
struct PartCase {
  const char* name;
  // Edits the parsed document in place, before it is turned back into text.
  std::function<void(nlohmann::json&)> spoil;
  // Only has to occur somewhere in the damage message, so the rest of the wording may change.
  const char* damage;
  std::size_t tallies;  // read
  std::size_t recent;   // read
};

void PrintTo(const PartCase& c, std::ostream* os) {
  *os << c.name;
}

class RecordsPartsTest : public testing::TestWithParam<PartCase> {};

// Starts from a good text, spoils one part of the parsed document and reads the result. The text
// stays valid JSON, so what is tested is the check of each part's content, not the parser.
TEST_P(RecordsPartsTest, TheGoodPartsAreReadAndTheBadOnesNamed) {
  nlohmann::json doc = nlohmann::json::parse(Records::ToText(SomeRecords()));
  GetParam().spoil(doc);
  const Records::Parsed parsed = Records::FromText(doc.dump());
  EXPECT_THAT(parsed.damage, HasSubstr(GetParam().damage));
  EXPECT_EQ(parsed.records.Tallies().size(), GetParam().tallies);
  EXPECT_EQ(parsed.records.Recent().size(), GetParam().recent);
}

// SomeRecords gives three tallies and three games, so one rejected entry leaves two in its list
// and the other list whole. The repeated tally makes four entries, of which three remain.
// 4294967296 is 2^32, which would become 0 if cut to 32 bits. A streak of 5 exceeds the best run
// of 1, yet costs neither tallies nor games.
INSTANTIATE_TEST_SUITE_P(
    Parts, RecordsPartsTest,
    testing::Values(
        PartCase{"ANegativeCount", [](nlohmann::json& d) { d["tallies"][0]["wins"] = -1; },
                 "1 tallies", 2, 3},
        PartCase{"ACountPast32Bits",
                 [](nlohmann::json& d) { d["tallies"][0]["losses"] = 4294967296LL; }, "1 tallies",
                 2, 3},
        PartCase{"ABoardNotOffered", [](nlohmann::json& d) { d["tallies"][1]["boardSize"] = 9; },
                 "1 tallies", 2, 3},
        PartCase{"ARunLongerThanTheWins",
                 [](nlohmann::json& d) { d["tallies"][0]["bestStreak"] = 1000; }, "1 tallies", 2,
                 3},
        PartCase{"ATallyTwice", [](nlohmann::json& d) { d["tallies"].push_back(d["tallies"][0]); },
                 "1 tallies", 3, 3},
        PartCase{"AGameThatDoesNotReplay",
                 [](nlohmann::json& d) { d["recent"][0]["record"] = "1 h9.0\n"; }, "1 recent games",
                 3, 2},
        PartCase{"AGameNotFinished",
                 [](nlohmann::json& d) { d["recent"][1]["record"] = "1 h1.0\n2 h2.0\n"; },
                 "1 recent games", 3, 2},
        PartCase{"AComputerGameWithoutTheComputer",
                 [](nlohmann::json& d) { d["recent"][2]["aiPlayer"] = -1; }, "1 recent games", 3,
                 2},
        PartCase{"ANameWithAControlCharacter",
                 [](nlohmann::json& d) { d["recent"][0]["player1Name"] = "A\x1b[2J"; },
                 "1 recent games", 3, 2},
        PartCase{"ANameTooLong",
                 [](nlohmann::json& d) { d["recent"][0]["player2Name"] = std::string(300, 'x'); },
                 "1 recent games", 3, 2},
        PartCase{"MoreGamesThanAreKept",
                 [](nlohmann::json& d) {
                   // Repeats the newest game until there are 22, two more than are kept.
                   while (d["recent"].size() < GameRecords::kMaxRecentGames + 2)
                     d["recent"].push_back(d["recent"][0]);
                 },
                 "2 recent games past the 20 kept", 3, GameRecords::kMaxRecentGames},
        PartCase{"NoTallies", [](nlohmann::json& d) { d.erase("tallies"); }, "the tallies", 0, 3},
        PartCase{"TheStreakPastItsBest", [](nlohmann::json& d) { d["streak"] = 5; }, "the streak",
                 3, 3}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Unlike the cases above, nothing is salvaged here: the damage is named and the records are empty.
// The inputs include another version number, ten thousand unclosed brackets, and a valid object
// followed by a zero byte and more text. That last string is given its length of 17, since
// otherwise it would end at the zero byte.
TEST(RecordsTextTest, ATextThatIsNoRecordsFileReadsAsNone) {
  for (const std::string& text :
       {std::string("not json"), std::string("[1, 2]"), std::string("{\"version\": 2}"),
        std::string("{\"version\": 1, \"tallies\": ") + std::string(10000, '['),
        std::string("{\"version\": 1}\0{}", 17)}) {
    const Records::Parsed parsed = Records::FromText(text);
    EXPECT_NE(parsed.damage, "") << text.substr(0, 40);
    EXPECT_TRUE(parsed.records.Empty()) << text.substr(0, 40);
  }
}

// Gives each test a folder of its own under the system's temporary one, named after the process
// and the test, so that test processes running side by side do not meet. It is emptied before the
// test as well as removed after it, since a run that was cut short may have left files behind.
class RecordsFileTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
    // Parameterized test names contain slashes, which would make nested folders of the name.
    for (char& c : name)
      if (c == '/') c = '_';
    dir = fs::temp_directory_path() /
          ("tessellon-records-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path File() const { return dir / Records::kFileName; }
  // The name a damaged file is expected to be kept under: the records file's name with ".damaged"
  // for number 0, and ".damaged.1" for number 1. The += on a path adds text without a separator,
  // so the copy sits beside the original.
  fs::path Aside(int number = 0) const {
    fs::path name = File();
    name += ".damaged";
    if (number > 0) name += '.' + std::to_string(number);
    return name;
  }
  // Counts every entry, so a temporary file left behind by a save, or one copy too many, is
  // noticed.
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
  }
  fs::path dir;
};

TEST_F(RecordsFileTest, GamesAddedAreThereForTheNextReader) {
  {
    RecordsFile file(File());
    EXPECT_EQ(file.Warning(), "");
    std::string error;
    ASSERT_TRUE(file.Add(ComputerGame(5, 10, 2, Outcome::Won, 2), &error)) << error;
  }
  // A new object has only the file to go by, so the first game can reach it in no other way.
  RecordsFile again(File());
  EXPECT_EQ(again.Warning(), "");
  std::string error;
  ASSERT_TRUE(again.Add(ComputerGame(5, 10, 1, Outcome::Won, 6), &error)) << error;
  const RecordsFile third(File());
  const Records::Tally tally = third.Records().TallyOf({GameMode::SinglePlayer, 5, 10});
  EXPECT_EQ(tally.wins, 2);
  EXPECT_EQ(tally.streak, 2);
  EXPECT_EQ(tally.bestMargin, 6);
  ASSERT_EQ(third.Records().Recent().size(), 2u);
  // The game added second, in which the computer was player 1, comes first.
  EXPECT_EQ(third.Records().Recent()[0].aiPlayer, 1);
  EXPECT_EQ(FilesInFolder(), 1u);
  // The mask leaves out the special bits; what remains must be reading and writing for the owner
  // and nothing for anyone else.
  EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

// A file with bad parts, or no records file at all: read as what can be read, with a warning;
// the next save keeps its bytes aside under a free name (an older copy stays), then counts on.
TEST_F(RecordsFileTest, ADamagedFileIsCopiedAsideBeforeItIsReplaced) {
  nlohmann::json doc = nlohmann::json::parse(Records::ToText(SomeRecords()));
  doc["recent"][0]["record"] = "1 h9.0\n";
  // One text is valid JSON with a single game that cannot be replayed, the other is not JSON at
  // all; both must be kept byte for byte.
  for (const std::string& damaged : {doc.dump(), std::string("{ not json")}) {
    SCOPED_TRACE(damaged.substr(0, 20));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Takes the first name for a copy, so the new copy has to go to the numbered one.
    WriteText(Aside(), "an older damaged file");
    WriteText(File(), damaged);
    RecordsFile file(File());
    EXPECT_THAT(file.Warning(), HasSubstr(File().string()));
    EXPECT_EQ(ReadText(File()), damaged) << "reading changes nothing";
    std::string error;
    ASSERT_TRUE(file.Add(ComputerGame(4, 2, 2, Outcome::Won, 1), &error)) << error;
    EXPECT_EQ(ReadText(Aside()), "an older damaged file");
    EXPECT_EQ(ReadText(Aside(1)), damaged);
    const RecordsFile again(File());
    EXPECT_EQ(again.Warning(), "");
    EXPECT_EQ(again.Records().TallyOf({GameMode::SinglePlayer, 4, 2}).wins, 1);
    // Once kept, the copy is not made again.
    ASSERT_TRUE(file.Add(ComputerGame(4, 2, 2, Outcome::Won, 1), &error)) << error;
    // The records file, the older copy and the new one; a second save by the same object adds no
    // fourth.
    EXPECT_EQ(FilesInFolder(), 3u);
  }
  // What could be read of the file with a bad game is kept: its tallies and its two good games.
  WriteText(File(), doc.dump());
  // The tallies are read apart from the list of games, so the bad game costs its own entry but no
  // count: three tallies and two games.
  const RecordsFile partly(File());
  EXPECT_EQ(partly.Records().Tallies().size(), 3u);
  EXPECT_EQ(partly.Records().Recent().size(), 2u);
}

TEST_F(RecordsFileTest, AHugeFileIsRenamedAsideWhole) {
  { std::ofstream(File()) << "{"; }
  fs::resize_file(File(), std::uintmax_t{1} << 30);  // sparse: no gigabyte is written
  // Remembers the inode, which a rename keeps and a copy would not.
  struct stat before {};
  ASSERT_EQ(::stat(File().c_str(), &before), 0);
  RecordsFile file(File());
  EXPECT_THAT(file.Warning(), HasSubstr("larger than"));
  std::string error;
  ASSERT_TRUE(file.Add(ComputerGame(4, 2, 2, Outcome::Won, 1), &error)) << error;
  struct stat after {};
  ASSERT_EQ(::stat(Aside().c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "renamed, not copied";
  // Counting starts afresh: only the game just added is in the new file.
  EXPECT_EQ(RecordsFile(File()).Records().Recent().size(), 1u);
}

// What cannot be read is never saved over: the game runs on, the records are not kept.
TEST_F(RecordsFileTest, AFileThatCannotBeReadIsNeverSavedOver) {
  // Each of these could trap a plain read: opening a pipe that has no writer blocks, a folder has
  // no bytes to read, and /dev/zero never ends. The test also shows that loading them returns.
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> cases = {
      {"a pipe", [](const fs::path& f) { ::mkfifo(f.c_str(), 0600); }},
      {"a folder", [](const fs::path& f) { fs::create_directory(f); }},
      {"a link to a device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
  };
  for (const auto& [name, make] : cases) {
    SCOPED_TRACE(name);
    // Removes a link itself and not what it points to, so the device is left alone.
    fs::remove_all(File());
    make(File());
    // Looks at the link and not its target, so a link replaced by a regular file would be noticed
    // below.
    const fs::file_status before = fs::symlink_status(File());
    RecordsFile file(File());
    EXPECT_NE(file.Warning(), "");
    EXPECT_TRUE(file.Records().Empty());
    std::string error;
    EXPECT_FALSE(file.Add(ComputerGame(4, 2, 2, Outcome::Won, 1), &error));
    EXPECT_THAT(error, HasSubstr("kept as it is"));
    EXPECT_EQ(fs::symlink_status(File()).type(), before.type());
    // Add returned false because nothing was saved, but the game is in the records in memory all
    // the same.
    EXPECT_EQ(file.Records().Recent().size(), 1u) << "still counted while the game runs";
  }
}

TEST_F(RecordsFileTest, LinksAreWrittenThroughOnlyToARecordsFile) {
  // A link to a damaged file: neither copied through nor replaced.
  WriteText(dir / "kept.json", "{ damaged");
  // A relative target is resolved from the link's own folder, so this points to the file just
  // written.
  fs::create_symlink("kept.json", File());
  {
    RecordsFile file(File());
    std::string error;
    EXPECT_FALSE(file.Add(ComputerGame(4, 2, 2, Outcome::Won, 1), &error));
    EXPECT_THAT(error, HasSubstr("symbolic link"));
    EXPECT_EQ(ReadText(dir / "kept.json"), "{ damaged");
  }
  // A link to someone else's file is not written through.
  fs::remove(File());
  WriteText(dir / "notes.txt", "my notes");
  fs::create_symlink("notes.txt", File());
  {
    RecordsFile file(File());
    std::string error;
    // The target's text is no records file, so the save is refused and the notes keep their
    // content.
    EXPECT_FALSE(file.Add(ComputerGame(4, 2, 2, Outcome::Won, 1), &error));
    EXPECT_EQ(ReadText(dir / "notes.txt"), "my notes");
  }
  // A link to a records file kept elsewhere is.
  fs::remove(File());
  WriteText(dir / "elsewhere.json", Records::ToText(SomeRecords()));
  fs::create_symlink("elsewhere.json", File());
  {
    RecordsFile file(File());
    EXPECT_EQ(file.Warning(), "");
    std::string error;
    ASSERT_TRUE(file.Add(ComputerGame(4, 2, 2, Outcome::Won, 1), &error)) << error;
  }
  // The save must leave the link in place; replacing it with a regular file would cut the records
  // off from where they are kept.
  EXPECT_TRUE(fs::is_symlink(File()));
  // Read by its own path, the target holds the three games it had and the one added through the
  // link.
  EXPECT_EQ(RecordsFile(dir / "elsewhere.json").Records().Recent().size(), 4u);
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
