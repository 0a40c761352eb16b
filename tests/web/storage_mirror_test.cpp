// The settings folder kept in the browser's storage: a map stands in for localStorage.
#include "platform/web/storage_mirror.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace Platform::Web {
namespace {

namespace fs = std::filesystem;

// Checks that a folder of files and the entries of a key-value store under one prefix are kept
// alike. Restore writes the entries out as files, and Sync carries later changes of the files back
// into the store. MapStore keeps its entries in a map the tests can read and fill, counts the
// writes asked of it and can refuse them as a full store would. Each test has a folder of its own,
// calls Restore before it writes files there, and collects the mirror's warnings in a list.
class MapStore : public KeyValueStore {
 public:
  std::vector<std::string> Keys() const override {
    std::vector<std::string> keys;
    for (const auto& [key, value] : entries) keys.push_back(key);
    return keys;
  }
  std::optional<std::string> Get(const std::string& key) const override {
    auto it = entries.find(key);
    return it == entries.end() ? std::nullopt : std::optional(it->second);
  }
  bool Set(const std::string& key, const std::string& value) override {
    // Counted before the refusal, so an attempt on a full store counts too.
    ++sets;
    if (full) return false;
    entries[key] = value;
    return true;
  }
  void Remove(const std::string& key) override { entries.erase(key); }

  std::map<std::string, std::string> entries;
  bool full = false;
  int sets = 0;
};

class StorageMirrorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // folders.
    folder = fs::temp_directory_path() /
             ("tessellon-storage-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run left. The folder is not created here: Restore has to do that, and
    // Write depends on it.
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  void Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next Sync reads it.
    std::ofstream(folder / name, std::ios::binary) << text;
  }
  // A missing file reads as an empty string, just like an empty one.
  std::string Read(const std::string& name) {
    std::stringstream s;
    s << std::ifstream(folder / name, std::ios::binary).rdbuf();
    return s.str();
  }
  // The mirror works on this fixture's store, and its warning callback holds `this`, so it must
  // not outlive the test.
  StorageMirror Mirror() {
    return StorageMirror(folder, "game/", store,
                         [this](const std::string& w) { warnings.push_back(w); });
  }

  fs::path folder;
  MapStore store;
  std::vector<std::string> warnings;
};

TEST_F(StorageMirrorTest, RestoresTheStoredFilesAsTheyWereAndLeavesOtherEntries) {
  store.entries = {{"game/preferences.json", "{\"SelecteBoardSize\": 4}"},
                   {"game/saved_game.json", "{\"mode\": 1, \"record\": \"ö\"}"},
                   {"other/preferences.json", "{}"}};
  StorageMirror mirror = Mirror();
  EXPECT_EQ(mirror.Restore(), 2);
  EXPECT_EQ(Read("preferences.json"), "{\"SelecteBoardSize\": 4}");
  EXPECT_EQ(Read("saved_game.json"), "{\"mode\": 1, \"record\": \"ö\"}");
  EXPECT_FALSE(fs::exists(folder / "other"));
  // Nothing changed since: nothing is written back.
  EXPECT_TRUE(mirror.Sync());
  // Counting the writes matters here: writing the same text again would leave the entries looking
  // untouched.
  EXPECT_EQ(store.sets, 0);
}

TEST_F(StorageMirrorTest, StoresNewAndChangedFilesAndForgetsRemovedOnes) {
  StorageMirror mirror = Mirror();
  mirror.Restore();
  Write("preferences.json", "{\"a\": 1}");
  Write("saved_game.json", "{\"record\": \"\"}");
  EXPECT_TRUE(mirror.Sync());
  EXPECT_EQ(store.entries.at("game/preferences.json"), "{\"a\": 1}");
  EXPECT_EQ(store.entries.at("game/saved_game.json"), "{\"record\": \"\"}");

  // Comparing sizes alone would miss this change.
  Write("preferences.json", "{\"a\": 2}");  // same size, new text
  fs::remove(folder / "saved_game.json");   // a finished game
  EXPECT_TRUE(mirror.Sync());
  EXPECT_EQ(store.entries.at("game/preferences.json"), "{\"a\": 2}");
  EXPECT_FALSE(store.entries.count("game/saved_game.json"));
  // Two writes in the first Sync and one in the second; forgetting the removed file goes through
  // Remove and is not counted.
  EXPECT_EQ(store.sets, 3);
}

TEST_F(StorageMirrorTest, AFullStoreIsTriedAgainAndWarnedAboutOnce) {
  StorageMirror mirror = Mirror();
  mirror.Restore();
  Write("preferences.json", "{\"a\": 1}");
  store.full = true;
  EXPECT_FALSE(mirror.Sync());
  // The refused text is not taken as stored, so this call tries again and fails again, without a
  // second warning.
  EXPECT_FALSE(mirror.Sync());
  EXPECT_EQ(warnings.size(), 1u);
  store.full = false;
  // The file has not changed since the refusal; it is stored now because it was still waiting.
  EXPECT_TRUE(mirror.Sync());
  EXPECT_EQ(store.entries.at("game/preferences.json"), "{\"a\": 1}");
}

// With the prefix cut off, what remains is a path out of the folder, a path into a subfolder, an
// empty name, ".." and ".". Each is refused with a warning of its own.
TEST_F(StorageMirrorTest, EntriesNamingNoFileOfTheFolderAreNeverWritten) {
  store.entries = {{"game/../escape.json", "x"},
                   {"game/sub/file", "x"},
                   {"game/", "x"},
                   {"game/..", "x"},
                   {"game/.", "x"}};
  StorageMirror mirror = Mirror();
  EXPECT_EQ(mirror.Restore(), 0);
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.json"));
  // is_empty throws for a folder that does not exist, so this also shows that Restore creates it
  // with nothing to restore.
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_EQ(warnings.size(), 5u);
}

TEST_F(StorageMirrorTest, AFileTheStoreCannotHoldKeepsTheEntryItHad) {
  StorageMirror mirror = Mirror();
  mirror.Restore();
  Write("preferences.json", "{\"a\": 1}");
  ASSERT_TRUE(mirror.Sync());
  // The bytes FF and FE occur in no valid UTF-8 text.
  Write("preferences.json", std::string("\xFF\xFE not text", 11));
  // A file that cannot be held is skipped and Sync still succeeds, unlike with a full store, where
  // it gives false.
  EXPECT_TRUE(mirror.Sync());
  EXPECT_EQ(store.entries.at("game/preferences.json"), "{\"a\": 1}");
  // One byte over the limit, the smallest size that is refused.
  Write("preferences.json", std::string(StorageMirror::kMaxFileBytes + 1, ' '));
  EXPECT_TRUE(mirror.Sync());
  EXPECT_EQ(store.entries.at("game/preferences.json"), "{\"a\": 1}");
  EXPECT_EQ(warnings.size(), 1u);  // once for the file, until it can be stored again
  // Folders are not files.
  fs::create_directory(folder / "sub");
  EXPECT_TRUE(mirror.Sync());
  EXPECT_FALSE(store.entries.count("game/sub"));
}

}  // namespace
}  // namespace Platform::Web
