// The records' text form: one JSON object, read part by part so that a bad part costs only
// itself.
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/file_io.h"
#include "records/records_file.h"

namespace Corvanta::Tessellon::Records {

namespace {

// ToText writes this number and FromText accepts no other, so raising it makes a file with the old
// number read as no records.
constexpr int32_t kVersion = 1;

bool OfferedBoardSize(int64_t size) {
  return size == 4 || size == 5 || size == 6;
}

// The range 0 to 20 asked of Integer only bounds the number; a level must also be one of kLevels,
// or the tally or game that names it is dropped.
bool OfferedLevel(int64_t level) {
  for (int32_t offered : kLevels)
    if (level == offered) return true;
  return false;
}

// The integer at `key` of `object` when it lies in [low, high].
std::optional<int32_t> Integer(const nlohmann::json& object, const char* key, int64_t low = 0,
                               int64_t high = std::numeric_limits<int32_t>::max()) {
  // A missing key, a value of another kind (3.0 is not an integer here) and a number out of range
  // all come back as none, so callers need a single test.
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  // The parser keeps non-negative integers unsigned, and one past the signed range would wrap in
  // the conversion below: 18446744073709551615 would become -1, which the range of "aiPlayer" lets
  // through.
  if (found->is_number_unsigned() &&
      found->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    return std::nullopt;
  const auto value = found->get<int64_t>();
  if (value < low || value > high) return std::nullopt;
  // The cast loses nothing as long as the caller's bounds lie within 32 bits, as the default ones
  // do.
  return static_cast<int32_t>(value);
}

// Valid UTF-8 without control characters, at most kMaxNameBytes.
bool IsName(const std::string& text) {
  if (text.size() > kMaxNameBytes) return false;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The high bits of the first byte give the length of the sequence: 0xC3 >> 5 is 0x6, so two
    // bytes. A continuation byte such as 0x80 cannot start one and gives 0.
    std::size_t length = c < 0x80           ? 1
                         : (c >> 5) == 0x6  ? 2
                         : (c >> 4) == 0xe  ? 3
                         : (c >> 3) == 0x1e ? 4
                                            : 0;
    // This must come before the loop below, which reads text[i + k] for every byte the length
    // promises; a sequence cut off by the end of the text is refused here.
    if (length == 0 || i + length > text.size()) return false;
    if (length == 1 && (c < 0x20 || c == 0x7f)) return false;
    // Drops the length marker from the first byte, then each further byte adds six bits. For 0xC3
    // 0xA9 the mask is 0x1f and leaves 3, and (3 << 6) | 0x29 is 0xE9.
    uint32_t point = length == 1 ? c : c & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      point = (point << 6) | (next & 0x3f);
    }
    // The least code point that needs each length, indexed by the length. It refuses overlong
    // forms: 0xC0 0x80 decodes to 0, which is below 0x80. Surrogates and points past 0x10ffff are
    // refused with them.
    static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < kLeast[length] || point > 0x10ffff || (point >= 0xd800 && point <= 0xdfff))
      return false;
    i += length;
  }
  return true;
}

// A missing key reads as an empty name, while a value that is no string or no valid name gives
// none, and ReadGame then drops the whole game.
std::optional<std::string> Name(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end()) return std::string();
  if (!found->is_string() || !IsName(found->get<std::string>())) return std::nullopt;
  return found->get<std::string>();
}

// All or nothing: one missing or out-of-range field drops this tally, and FromText counts it as
// bad while the other tallies stay.
std::optional<std::pair<TallyKey, Tally>> ReadTally(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto mode = Integer(entry, "mode", 0, 1);
  const auto size = Integer(entry, "boardSize", 4, 6);
  const auto level = Integer(entry, "aiLevel", 0, 20);
  const auto wins = Integer(entry, "wins");
  const auto losses = Integer(entry, "losses");
  const auto draws = Integer(entry, "draws");
  const auto streak = Integer(entry, "streak");
  const auto best = Integer(entry, "bestStreak");
  const auto margin = Integer(entry, "bestMargin", 0, 25);
  if (!mode || !size || !level || !wins || !losses || !draws || !streak || !best || !margin)
    return std::nullopt;
  const auto gameMode = static_cast<GameMode>(*mode);
  if (!OfferedBoardSize(*size)) return std::nullopt;
  // A game against the computer needs an offered level; the other mode has no level and must say
  // 0, so that it cannot make several keys for the same board size.
  if (gameMode == GameMode::SinglePlayer ? !OfferedLevel(*level) : *level != 0) return std::nullopt;
  // Keeps streak <= bestStreak <= wins. With 5 wins and a best streak of 3, a streak of 4 is
  // refused.
  if (*streak > *best || *best > *wins) return std::nullopt;
  return std::pair{TallyKey{gameMode, *size, *level},
                   Tally{*wins, *losses, *draws, *streak, *best, *margin}};
}

// Checks the fields first, then that they agree with the mode, and last replays the record, so a
// game comes back complete or not at all.
std::optional<FinishedGame> ReadGame(const nlohmann::json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto mode = Integer(entry, "mode", 0, 1);
  const auto size = Integer(entry, "boardSize", 4, 6);
  const auto level = Integer(entry, "aiLevel", 0, 20);
  const auto aiPlayer = Integer(entry, "aiPlayer", -1, 2);
  const auto record = entry.find("record");
  const auto player1 = Name(entry, "player1Name");
  const auto player2 = Name(entry, "player2Name");
  const auto finished = entry.find("finishedAt");
  if (!mode || !size || !level || !aiPlayer || !player1 || !player2 || record == entry.end() ||
      !record->is_string() || finished == entry.end() || !finished->is_number_integer() ||
      !OfferedBoardSize(*size))
    return std::nullopt;
  FinishedGame game;
  game.mode = static_cast<GameMode>(*mode);
  if (game.mode == GameMode::SinglePlayer) {
    // Integer let -1 to 2 through for "aiPlayer"; here the mode narrows it to 1 or 2 against the
    // computer and to -1 for two players. 0 fails in both.
    if (!OfferedLevel(*level) || (*aiPlayer != 1 && *aiPlayer != 2)) return std::nullopt;
  } else if (*level != 0 || *aiPlayer != -1) {
    return std::nullopt;
  }
  auto replayed = Model::GameRecord::FromText(record->get<std::string>(), *size);
  // Squares left after the replay mean that the game is not over, and only finished games belong
  // in the recent list. The saved game's FromText asks for the opposite.
  if (!replayed || !replayed->Replay().Squares().empty()) return std::nullopt;
  game.aiLevel = *level;
  game.aiPlayer = *aiPlayer;
  // A time past what 64 bits hold is no time the game wrote: it reads as unknown (0).
  game.finishedAt =
      finished->is_number_unsigned() &&
              finished->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
          ? 0
          : finished->get<int64_t>();
  game.player1Name = *player1;
  game.player2Name = *player2;
  game.record = std::move(*replayed);
  return game;
}

}  // namespace

// Modes are written as their enum numbers, so those numbers are part of the file format:
// renumbering GameMode would change what existing files mean.
std::string ToText(const GameRecords& records) {
  nlohmann::json tallies = nlohmann::json::array();
  for (const auto& [key, tally] : records.Tallies())
    tallies.push_back({{"mode", static_cast<int32_t>(key.mode)},
                       {"boardSize", key.boardSize},
                       {"aiLevel", key.aiLevel},
                       {"wins", tally.wins},
                       {"losses", tally.losses},
                       {"draws", tally.draws},
                       {"streak", tally.streak},
                       {"bestStreak", tally.bestStreak},
                       {"bestMargin", tally.bestMargin}});
  nlohmann::json recent = nlohmann::json::array();
  // Written in the order of Recent(); FromText appends in file order, so the order survives a save
  // and a load.
  for (const FinishedGame& game : records.Recent())
    recent.push_back({{"mode", static_cast<int32_t>(game.mode)},
                      {"boardSize", game.BoardSize()},
                      {"aiLevel", game.aiLevel},
                      {"aiPlayer", game.aiPlayer},
                      {"finishedAt", game.finishedAt},
                      {"player1Name", game.player1Name},
                      {"player2Name", game.player2Name},
                      {"record", game.record.ToText()}});
  const nlohmann::json doc = {{"version", kVersion},
                              {"streak", records.Streak()},
                              {"bestStreak", records.BestStreak()},
                              {"tallies", std::move(tallies)},
                              {"recent", std::move(recent)}};
  // Names are checked UTF-8 when read and when entered; a bad byte is still no reason to lose
  // the whole save.
  return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// A fault in the text as a whole returns early with empty records. After the version check, faults
// are only collected in `bad`, and reading goes on with the next part.
Parsed FromText(std::string_view text) {
  Parsed parsed;
  // The parser recurses, and would stop at a NUL: both are refused before it runs.
  if (text.find('\0') != std::string_view::npos) {
    parsed.damage = "holds a NUL byte";
    return parsed;
  }
  if (!Platform::FileIO::JsonNestingWithin(text, kMaxNesting)) {
    parsed.damage = "nests deeper than " + std::to_string(kMaxNesting) + " levels";
    return parsed;
  }
  // With exceptions turned off, a syntax error gives a discarded value, which the next test
  // catches.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    parsed.damage = "is not a JSON object";
    return parsed;
  }
  // Integer gives none for a missing or different version, and none never equals kVersion, so both
  // are refused.
  if (Integer(doc, "version", kVersion, kVersion) != kVersion) {
    parsed.damage = "is not a records file of this version";
    return parsed;
  }
  std::vector<std::string> bad;
  const auto streak = Integer(doc, "streak");
  const auto best = Integer(doc, "bestStreak");
  // The two numbers are taken together or not at all: a streak of 3 with a best of 2 leaves both
  // as they were in empty records.
  if (streak && best && *streak <= *best)
    parsed.records.SetStreak(*streak, *best);
  else
    bad.push_back("the streak");

  const auto tallies = doc.find("tallies");
  int badTallies = 0;
  if (tallies == doc.end() || !tallies->is_array()) {
    bad.push_back("the tallies");
  } else {
    for (const nlohmann::json& entry : *tallies) {
      const auto tally = ReadTally(entry);
      // The first tally of a key stands; a later one with the same mode, size and level counts as
      // bad instead of overwriting it.
      if (!tally || parsed.records.Tallies().contains(tally->first))
        ++badTallies;
      else
        parsed.records.SetTally(tally->first, tally->second);
    }
  }
  if (badTallies > 0) bad.push_back(std::to_string(badTallies) + " tallies");

  const auto recent = doc.find("recent");
  int badGames = 0;
  int extraGames = 0;
  if (recent == doc.end() || !recent->is_array()) {
    bad.push_back("the recent games");
  } else {
    for (const nlohmann::json& entry : *recent) {
      auto game = ReadGame(entry);
      // An unreadable game never reaches AppendRecent and so takes no place in the list. A
      // readable one that AppendRecent turns down is counted apart, as past the limit.
      if (!game)
        ++badGames;
      else if (!parsed.records.AppendRecent(std::move(*game)))
        ++extraGames;
    }
  }
  if (badGames > 0) bad.push_back(std::to_string(badGames) + " recent games");
  if (extraGames > 0)
    bad.push_back(std::to_string(extraGames) + " recent games past the " +
                  std::to_string(GameRecords::kMaxRecentGames) + " kept");

  // Joins the parts as a sentence: three give "the streak, 2 tallies and 1 recent games", two are
  // joined by "and" alone.
  for (std::size_t i = 0; i < bad.size(); ++i)
    parsed.damage += (i == 0 ? "" : i + 1 == bad.size() ? " and " : ", ") + bad[i];
  if (!parsed.damage.empty()) parsed.damage = "holds unreadable parts: " + parsed.damage;
  return parsed;
}

}  // namespace Corvanta::Tessellon::Records
