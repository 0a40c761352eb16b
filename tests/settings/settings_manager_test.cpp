/*
 * Checks how the settings store reads, writes, announces and flushes the player's choices, using a
 * real preferences file in a temporary directory. A fixture starts the application on first use,
 * so a test first writes the file, then creates the store, and compares the getters, the
 * preferences in memory and the parsed file. Tests that care about events attach a recorder to the
 * process-wide event bus, before or after the store is created, depending on whether the
 * announcement made at creation should count. Parameterized suites feed tables of stored values,
 * writes and player names through shared steps.
 */
#include "settings/settings_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "common/game_event.h"
#include "platform/application.h"
#include "platform/event_bus.h"
#include "platform/headless/headless_backend.h"
#include "platform/listener.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {
namespace {

namespace fs = std::filesystem;
using Platform::EventBus;
using Platform::Listener;

// The spelling must match the store's keys letter for letter, SelecteBoardSize included: HasKey on
// a key that is never written returns false, and the check for absent keys would then pass without
// testing anything.
const char* const kAllKeys[] = {"MusicEnabled",   "SoundEffectsEnabled", "SelecteBoardSize",
                                "SelectedAiTime", "SelectedAiLevel",     "SelectedGameMode"};

// Records the settings events in the order heard, with what the preferences file held at
// that moment, so a test can tell whether a flush came before or after an event.
struct EventRecorder {
  // Must be set before the first event arrives, because calling an empty std::function throws. The
  // fixture does this in SetUp.
  std::function<nlohmann::json()> readFile;
  std::vector<std::string> events;
  // Runs parallel to events: entry i is the file as it was when events[i] was heard.
  std::vector<nlohmann::json> fileAtEvent;

  // Reads the file on disk, not the preferences in memory, so a value that is written but not yet
  // flushed does not show up here.
  void Heard(const char* event) {
    events.push_back(event);
    fileAtEvent.push_back(readFile());
  }
  void OnMusic() { Heard(GameEvent::MUSIC_CHANGED); }
  void OnBoardSize() { Heard(GameEvent::BOARD_SIZE_CHANGED); }
  void OnAiTime() { Heard(GameEvent::AI_TIME_CHANGED); }

  // Registers this object by address, so the recorder has to stay in place until the bus is
  // cleared. A store announces MUSIC_CHANGED when it is created; call this after CreateStore to
  // leave that event out.
  void Listen() {
    auto& bus = EventBus::Instance();
    bus.AddListener(GameEvent::MUSIC_CHANGED, Listener::Of(this, &EventRecorder::OnMusic));
    bus.AddListener(GameEvent::BOARD_SIZE_CHANGED, Listener::Of(this, &EventRecorder::OnBoardSize));
    bus.AddListener(GameEvent::AI_TIME_CHANGED, Listener::Of(this, &EventRecorder::OnAiTime));
  }
};

class SettingsManagerTest : public testing::Test {
 protected:
  // Gives each test an empty bus and an empty directory of its own. The application is not started
  // here, so the test can still write a preferences file.
  void SetUp() override {
    EventBus::Instance().Clear();
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Names of parameterized tests contain slashes, as in Texts/StoredBooleanReadTest, which would
    // otherwise turn into nested directories.
    for (char& c : name)
      if (c == '/') c = '_';
    // The process id keeps test processes running at the same time apart, and the test name keeps
    // the tests within one process apart.
    _dir = fs::temp_directory_path() /
           ("tessellon_settings_" + std::to_string(::getpid()) + "_" + name);
    // A process id can come round again, so files left by an interrupted run are removed first.
    fs::remove_all(_dir);
    fs::create_directories(_dir);
    _recorder.readFile = [this] { return FileContents(); };
  }
  void TearDown() override {
    // The application is destroyed before the directory is removed, so anything it might still
    // write on its way out cannot outlive the cleanup.
    _app.reset();
    EventBus::Instance().Clear();
    fs::remove_all(_dir);
  }

  // Starts the application on whatever preferences file the test has written.
  Platform::Application& App() {
    // Started once and then shared by the whole test. WriteFile therefore belongs before the first
    // call of App or CreateStore.
    if (!_app) {
      Platform::ApplicationOptions options;
      options.preferencesDirectory = _dir;
      _app = std::make_unique<Platform::Application>(_backend, options);
    }
    return *_app;
  }
  void WriteFile(const nlohmann::json& contents) {
    // The stream is a temporary that closes at the end of this statement, so the text is
    // completely on disk before the application opens the file.
    std::ofstream(_dir / Platform::Preferences::kFileName) << contents.dump();
  }
  nlohmann::json FileContents() const {
    std::ifstream in(_dir / Platform::Preferences::kFileName);
    // A missing file counts as an empty object, so a comparison with object() means that no
    // setting reached the disk, whether or not a file exists. Malformed text makes parse throw and
    // fails the test.
    if (!in) return nlohmann::json::object();
    return nlohmann::json::parse(in);
  }
  SettingsManager& CreateStore(const std::string& name = "Settings") {
    return App().CurrentScene().CreateObject(name).Add<SettingsManager>();
  }

  fs::path _dir;
  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
  EventRecorder _recorder;
};

TEST_F(SettingsManagerTest, EmptyStoreReadsDefaultsWithoutCreatingKeys) {
  SettingsManager& settings = CreateStore();
  EXPECT_TRUE(settings.MusicEnabled());
  EXPECT_TRUE(settings.SoundEffectsEnabled());
  EXPECT_EQ(settings.SelectedBoardSize(), 5);
  EXPECT_EQ(settings.SelectedAiTime(), 1);
  EXPECT_EQ(settings.SelectedAiLevel(), 2);
  EXPECT_EQ(settings.SelectedGameMode(), GameMode::SinglePlayer);
  // Checked after the getters have run: a getter that stored its default while reading would leave
  // a key behind and fail here.
  for (const char* key : kAllKeys) EXPECT_FALSE(App().Prefs().HasKey(key)) << key;
  settings.Save();
  EXPECT_EQ(FileContents(), nlohmann::json::object());
}

struct StoredBooleanCase {
  nlohmann::json stored;  // what the preferences file holds under the key
  bool expected;
  // GoogleTest calls this to describe a failing case; without it the struct would be printed as
  // raw bytes.
  friend void PrintTo(const StoredBooleanCase& c, std::ostream* os) { *os << c.stored.dump(); }
};

class StoredBooleanReadTest : public SettingsManagerTest,
                              public testing::WithParamInterface<StoredBooleanCase> {};

TEST_P(StoredBooleanReadTest, BothBooleanKeysReadTheStoredText) {
  const StoredBooleanCase& c = GetParam();
  // Pairs that start with a string make nlohmann build an object, not an array. The file has to
  // exist before CreateStore starts the application.
  WriteFile({{"MusicEnabled", c.stored}, {"SoundEffectsEnabled", c.stored}});
  SettingsManager& settings = CreateStore();
  EXPECT_EQ(settings.MusicEnabled(), c.expected) << c.stored;
  EXPECT_EQ(settings.SoundEffectsEnabled(), c.expected) << c.stored;
}

// Letter case does not matter: False, false and FALSE all switch both settings off.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredBooleanReadTest,
    testing::Values(StoredBooleanCase{"False", false}, StoredBooleanCase{"false", false},
                    StoredBooleanCase{"FALSE", false}, StoredBooleanCase{"True", true},
                    StoredBooleanCase{"TRUE", true}, StoredBooleanCase{"true", true},
                    // Not a boolean text, or an integer under a text key: the default, on.
                    StoredBooleanCase{"off", true}, StoredBooleanCase{"", true},
                    StoredBooleanCase{0, true}));

// One write through a property and what it leaves in the preferences store.
struct WriteCase {
  std::string name;
  // Applied to a fresh store with no preferences file behind it.
  std::function<void(SettingsManager&)> write;
  std::string key;
  // The alternative held also selects the check: a string is looked up with GetString, a number
  // with GetInt.
  std::variant<int32_t, std::string> stored;
  std::function<bool(const SettingsManager&)> readsBack;
  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class SettingsWriteTest : public SettingsManagerTest,
                          public testing::WithParamInterface<WriteCase> {};

TEST_P(SettingsWriteTest, WritesTheStoredFormAndReadsItBackAtOnce) {
  const WriteCase& c = GetParam();
  SettingsManager& settings = CreateStore();
  // Attached after the store exists, because the MUSIC_CHANGED raised at creation would break the
  // check below that a write announces nothing.
  _recorder.Listen();
  c.write(settings);
  const Platform::Preferences& prefs = App().Prefs();
  if (std::holds_alternative<std::string>(c.stored)) {
    // The fallback matches no expected value in the table, so a key that was not written fails
    // instead of passing by chance. The -12345 below does the same for numbers.
    EXPECT_EQ(prefs.GetString(c.key, "<absent>"), std::get<std::string>(c.stored));
  } else {
    EXPECT_EQ(prefs.GetInt(c.key, -12345), std::get<int32_t>(c.stored));
  }
  EXPECT_TRUE(c.readsBack(settings));
  EXPECT_TRUE(_recorder.events.empty()) << "a write announces nothing";
}

// Numbers outside the offered set are corrected on writing: a board size of 7 is stored as 6, and
// an AI level of -3 as 2, the lowest level. The case names become part of the test names, so they
// must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Properties, SettingsWriteTest,
    testing::Values(
        WriteCase{"MusicOff", [](SettingsManager& s) { s.SetMusicEnabled(false); }, "MusicEnabled",
                  "False", [](const SettingsManager& s) { return !s.MusicEnabled(); }},
        WriteCase{"MusicOn", [](SettingsManager& s) { s.SetMusicEnabled(true); }, "MusicEnabled",
                  "True", [](const SettingsManager& s) { return s.MusicEnabled(); }},
        WriteCase{"EffectsOff", [](SettingsManager& s) { s.SetSoundEffectsEnabled(false); },
                  "SoundEffectsEnabled", "False",
                  [](const SettingsManager& s) { return !s.SoundEffectsEnabled(); }},
        // A value the panel does not offer is written as the nearest offered one.
        WriteCase{"BoardSizeOutsideOfferedSet",
                  [](SettingsManager& s) { s.SetSelectedBoardSize(7); }, "SelecteBoardSize", 6,
                  [](const SettingsManager& s) { return s.SelectedBoardSize() == 6; }},
        WriteCase{"AiTime", [](SettingsManager& s) { s.SetSelectedAiTime(10); }, "SelectedAiTime",
                  10, [](const SettingsManager& s) { return s.SelectedAiTime() == 10; }},
        WriteCase{"AiLevelNegative", [](SettingsManager& s) { s.SetSelectedAiLevel(-3); },
                  "SelectedAiLevel", 2,
                  [](const SettingsManager& s) { return s.SelectedAiLevel() == 2; }},
        WriteCase{
            "GameModeOnline", [](SettingsManager& s) { s.SetSelectedGameMode(GameMode::Online); },
            "SelectedGameMode", 2,
            [](const SettingsManager& s) { return s.SelectedGameMode() == GameMode::Online; }}),
    [](const testing::TestParamInfo<WriteCase>& tc) { return tc.param.name; });

// What a hand-edited file holds under an integer key, and what the store reads for it: the
// nearest value the settings panel offers (the smaller on a tie), the default for another type.
struct StoredIntegerCase {
  nlohmann::json stored;
  // One stored number gives three results because the offered sets differ: 4, 5, 6 for the board,
  // 1, 5, 10 for the time and 2, 10, 20 for the level.
  int32_t boardSize, aiTime, aiLevel;
  friend void PrintTo(const StoredIntegerCase& c, std::ostream* os) { *os << c.stored.dump(); }
};

class StoredIntegerReadTest : public SettingsManagerTest,
                              public testing::WithParamInterface<StoredIntegerCase> {};

TEST_P(StoredIntegerReadTest, ReadsTheNearestOfferedValueAndLeavesTheFileAlone) {
  const StoredIntegerCase& c = GetParam();
  // The same value goes under three settings and under Other, a key these settings do not use,
  // which shows that unknown entries survive a flush.
  WriteFile({{"SelecteBoardSize", c.stored},
             {"SelectedAiTime", c.stored},
             {"SelectedAiLevel", c.stored},
             {"Other", c.stored}});
  SettingsManager& settings = CreateStore();
  EXPECT_EQ(settings.SelectedBoardSize(), c.boardSize);
  EXPECT_EQ(settings.SelectedAiTime(), c.aiTime);
  EXPECT_EQ(settings.SelectedAiLevel(), c.aiLevel);
  // A flush of the store keeps what it was not asked to write, as it was.
  App().Prefs().Flush();
  // Correction happens only in the value returned: a stored 7 reads as board size 6, yet the file
  // still says 7.
  EXPECT_EQ(FileContents()["SelecteBoardSize"], c.stored);
  EXPECT_EQ(FileContents()["Other"], c.stored);
}

// Ties take the smaller value: 3 is two away from both 1 and 5, so the time reads 1, and 15 is
// five away from both 10 and 20, so the level reads 10. The distance from INT32_MIN to 4 does not
// fit in 32 bits, so that row catches an overflowing subtraction. 4294967296 does not fit either;
// cut to 32 bits it would be 0 and read as board size 4, while the expected default is 5.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredIntegerReadTest,
    testing::Values(StoredIntegerCase{INT32_MIN, 4, 1, 2}, StoredIntegerCase{-1, 4, 1, 2},
                    StoredIntegerCase{0, 4, 1, 2}, StoredIntegerCase{2, 4, 1, 2},
                    StoredIntegerCase{3, 4, 1, 2}, StoredIntegerCase{4, 4, 5, 2},
                    StoredIntegerCase{6, 6, 5, 2}, StoredIntegerCase{7, 6, 5, 10},
                    StoredIntegerCase{15, 6, 10, 10}, StoredIntegerCase{100, 6, 10, 20},
                    StoredIntegerCase{INT32_MAX, 6, 10, 20},
                    // Other types read as the defaults and are kept in the file as they were.
                    StoredIntegerCase{"6", 5, 1, 2}, StoredIntegerCase{5.5, 5, 1, 2},
                    StoredIntegerCase{true, 5, 1, 2},
                    StoredIntegerCase{nlohmann::json::array({6}), 5, 1, 2},
                    StoredIntegerCase{4294967296, 5, 1, 2}));

TEST_F(SettingsManagerTest, AStoredGameModeThatNamesNoModeReadsAsTheDefault) {
  SettingsManager& settings = CreateStore();
  // Modes are not rounded to the nearest one: 3 lies right after Online, stored as 2, but still
  // reads as SinglePlayer. The values are set after the store was created, so the getter must look
  // at the preferences on each call.
  for (int32_t stored : {-1, 3, INT32_MAX}) {
    App().Prefs().SetInt("SelectedGameMode", stored);
    EXPECT_EQ(settings.SelectedGameMode(), GameMode::SinglePlayer) << stored;
  }
}

TEST_F(SettingsManagerTest, OnlyTheGameModeWriteFlushesAtOnce) {
  SettingsManager& settings = CreateStore();
  settings.SetMusicEnabled(false);
  settings.SetSoundEffectsEnabled(false);
  settings.SetSelectedBoardSize(6);
  settings.SetSelectedAiTime(5);
  settings.SetSelectedAiLevel(20);
  // Five writes so far have changed only the preferences in memory.
  EXPECT_EQ(FileContents(), nlohmann::json::object());

  settings.SetSelectedGameMode(GameMode::Multiplayer);
  // The flush writes everything held, the pending writes included.
  EXPECT_EQ(FileContents(), (nlohmann::json{{"MusicEnabled", "False"},
                                            {"SoundEffectsEnabled", "False"},
                                            {"SelecteBoardSize", 6},
                                            {"SelectedAiTime", 5},
                                            {"SelectedAiLevel", 20},
                                            {"SelectedGameMode", 1}}));
}

TEST_F(SettingsManagerTest, SaveAnnouncesTheThreeEventsInOrderThenFlushes) {
  // The file starts with 4 and the test later saves 6, so the two numbers tell the state before
  // the flush from the state after it.
  WriteFile({{"SelecteBoardSize", 4}});
  SettingsManager& settings = CreateStore();
  _recorder.Listen();

  settings.Save();  // nothing changed: still all three
  settings.SetSelectedBoardSize(6);
  settings.Save();

  const std::vector<std::string> once = {"MUSIC_CHANGED", "BOARD_SIZE_CHANGED", "AI_TIME_CHANGED"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  // Events 0 to 2 belong to the first save and 3 to 5 to the second, which is the range the loop
  // below inspects.
  EXPECT_EQ(_recorder.events, twice);
  // Every listener of the second save still saw the old file: the flush comes last.
  for (size_t i = 3; i < 6; ++i) EXPECT_EQ(_recorder.fileAtEvent[i]["SelecteBoardSize"], 4);
  EXPECT_EQ(FileContents()["SelecteBoardSize"], 6);
}

TEST_F(SettingsManagerTest, SaveWithoutListenersRaisesNothingAndStillFlushes) {
  SettingsManager& settings = CreateStore();
  settings.SetSelectedAiLevel(10);
  EXPECT_NO_THROW(settings.Save());
  // Only the key that was written appears: Save does not fill in defaults for the other settings.
  EXPECT_EQ(FileContents(), (nlohmann::json{{"SelectedAiLevel", 10}}));
}

void FailingListener() {
  throw std::runtime_error("listener failed");
}

TEST_F(SettingsManagerTest, FailingListenerReachesTheCallerButTheSaveIsKept) {
  SettingsManager& settings = CreateStore();
  _recorder.Listen();
  // Added after the recorder's own listener for the same event, and the recorder still hears
  // BOARD_SIZE_CHANGED before the exception starts.
  EventBus::Instance().AddListener(GameEvent::BOARD_SIZE_CHANGED, Listener::Of(&FailingListener));
  settings.SetSelectedBoardSize(4);
  EXPECT_THROW(settings.Save(), std::runtime_error);
  // The exception ends the announcements, so AI_TIME_CHANGED is not raised.
  EXPECT_EQ(_recorder.events, (std::vector<std::string>{"MUSIC_CHANGED", "BOARD_SIZE_CHANGED"}));
  // The flush normally comes after the last event, but it must happen even when a listener throws;
  // otherwise the player's choice would be lost with the exception.
  EXPECT_EQ(FileContents(), (nlohmann::json{{"SelecteBoardSize", 4}}));
}

TEST_F(SettingsManagerTest, FirstStoreIsTheInstanceAndAnnouncesMusicOnce) {
  // Attached before the store this time, since the announcement made at creation is what the test
  // counts.
  _recorder.Listen();
  // The instance is shared by the whole process, so this also shows that the store of an earlier
  // test has let go of it.
  EXPECT_EQ(SettingsManager::Instance(), nullptr);
  SettingsManager& first = CreateStore("First");
  EXPECT_EQ(SettingsManager::Instance(), &first);
  EXPECT_EQ(_recorder.events, std::vector<std::string>{"MUSIC_CHANGED"});
  EXPECT_TRUE(first.Object().KeptAcrossScenes());

  Platform::SceneObject& copyObject = App().CurrentScene().CreateObject("Copy");
  copyObject.Add<SettingsManager>();
  // The second store gives up its object at once, but the object leaves the scene with the frame
  // run below, so the reference is still usable here.
  EXPECT_TRUE(copyObject.IsDestroyed());
  EXPECT_EQ(SettingsManager::Instance(), &first);
  EXPECT_EQ(_recorder.events.size(), 1u) << "the copy announces nothing";
  App().RunFrame();
  EXPECT_EQ(App().CurrentScene().Find("/Copy"), nullptr);
  EXPECT_EQ(SettingsManager::Instance(), &first);
}

TEST_F(SettingsManagerTest, InstanceSurvivesReenteringTheSceneThatCarriesIt) {
  // The scene builds a new store on each entry, so coming back to it creates a second one beside
  // the store kept from before.
  App().Scenes().Register(0, "MainMenuScene", [](Platform::Scene& scene) {
    scene.CreateObject("Settings").Add<SettingsManager>();
  });
  App().Scenes().Register(2, "BoardScene",
                          [](Platform::Scene& scene) { scene.CreateObject("Board"); });
  App().OpenScene(0);
  SettingsManager* first = SettingsManager::Instance();
  ASSERT_NE(first, nullptr);
  first->SetSelectedBoardSize(6);

  for (int scene : {2, 0, 2, 0}) {
    App().LoadScene(scene);
    // Frames run before the count, giving the scene change and the removal of the second store's
    // object time to take effect.
    App().RunFrames(2);
    EXPECT_EQ(SettingsManager::Instance(), first);
    EXPECT_EQ(App().CurrentScene().FindAll<SettingsManager>().size(), 1u);
  }
  // No Save was called, so the 6 has lived in the preferences in memory through four scene
  // changes.
  EXPECT_EQ(first->SelectedBoardSize(), 6);
}

TEST_F(SettingsManagerTest, DestroyedInstanceIsNoLongerReachable) {
  SettingsManager& settings = CreateStore();
  settings.Object().Destroy();
  App().RunFrame();
  // The pointer is cleared when the object goes, which lets the next store become the instance.
  // The settings reference must not be used from here on.
  EXPECT_EQ(SettingsManager::Instance(), nullptr);
  SettingsManager& next = CreateStore("Next");
  EXPECT_EQ(SettingsManager::Instance(), &next);
}

// The names the two players give, as the game shows and keeps them.
struct NameCase {
  const char* name;
  std::string given;
  std::string kept;
};

void PrintTo(const NameCase& c, std::ostream* os) {
  *os << c.name;
}

// Appends whole copies, so a character of several bytes is not split. Zero or fewer times gives an
// empty string.
std::string Repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// Needs no application or preferences file, because CleanPlayerName is called without a store.
class PlayerNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(PlayerNameTest, IsKeptCleanAndShort) {
  EXPECT_EQ(SettingsManager::CleanPlayerName(GetParam().given), GetParam().kept);
}

// Trimming comes before cutting: five spaces and sixteen letters keep all sixteen letters, where
// cutting first would leave eleven. Twenty two-byte characters shrink from 40 bytes to 32, not to
// 16. Only the escape byte of a control sequence is dropped, so its printable rest, [2J, stays. In
// BadBytesDropped the literal is split because the letter a would otherwise be read as another hex
// digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Names, PlayerNameTest,
    testing::Values(
        NameCase{"Plain", "Ana", "Ana"}, NameCase{"Accented", "Léo Müller", "Léo Müller"},
        NameCase{"SpacesAtTheEndsTrimmed", "   Ana  ", "Ana"},
        NameCase{"OnlySpacesIsNone", "    ", ""},
        NameCase{"CutAtSixteenCharacters", "Abcdefghijklmnopqrstuvwxyz", "Abcdefghijklmnop"},
        // Characters of two bytes each: cut by characters, not bytes.
        NameCase{"CutByCharacters", Repeated("é", 20), Repeated("é", 16)},
        NameCase{"ControlCharactersDropped", "A\x1b[2Jna\n\t", "A[2Jna"},
        NameCase{"ALineSeparatorDropped", "An\u2028a", "Ana"},
        NameCase{"BadBytesDropped",
                 "A\xffn\xc3"
                 "a",
                 "Ana"},
        NameCase{"AnOverlongFormDropped",
                 "A\xc0\xaf"
                 "na",
                 "Ana"},
        NameCase{"ASurrogateDropped", "A\xed\xa0\x80na", "Ana"},
        NameCase{"LeadingSpacesTakeNoRoom", "     Abcdefghijklmnop", "Abcdefghijklmnop"}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(SettingsManagerTest, NamesAreStoredCleanAndAHandEditedOneReadsClean) {
  SettingsManager& settings = CreateStore();
  EXPECT_EQ(settings.PlayerName(1), "");
  settings.SetPlayerName(1, "  Ana ");
  settings.SetPlayerName(2, "L\x1bo");
  EXPECT_EQ(App().Prefs().GetString("Player1Name"), "Ana");
  EXPECT_EQ(App().Prefs().GetString("Player2Name"), "Lo");
  // Bypasses SetPlayerName, as a hand-edited file would, so the getter has to clean the text
  // itself: 200 letters and a control character read as 16 letters.
  App().Prefs().SetString("Player2Name", std::string(200, 'x') + "\x01");
  EXPECT_EQ(settings.PlayerName(2), std::string(16, 'x'));
  App().Prefs().SetInt("Player1Name", 7);  // not a text: no name
  EXPECT_EQ(settings.PlayerName(1), "");
}

TEST_F(SettingsManagerTest, WhoStartsReadsTheDefaultForAnUnknownValue) {
  SettingsManager& settings = CreateStore();
  // Nothing is stored yet, so this is the default that the unknown values below must also give.
  EXPECT_EQ(settings.SelectedWhoStarts(), WhoStarts::TakeTurns);
  settings.SetSelectedWhoStarts(WhoStarts::Computer);
  EXPECT_EQ(App().Prefs().GetInt("WhoStarts"), 2);
  for (int32_t stored : {-1, 3, INT32_MAX}) {
    App().Prefs().SetInt("WhoStarts", stored);
    EXPECT_EQ(settings.SelectedWhoStarts(), WhoStarts::TakeTurns) << stored;
  }
  // Who started last is written at once: the game starting may be killed before a save.
  settings.SetLastStarter(2);
  EXPECT_EQ(FileContents().value("LastStarter", 0), 2);
  App().Prefs().SetInt("LastStarter", 9);
  // An unknown starter reads as 0, not as the nearest player.
  EXPECT_EQ(settings.LastStarter(), 0);
}

}  // namespace
}  // namespace Corvanta::Tessellon
