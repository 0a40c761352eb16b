// The saved game's text form, and the continue request between the main menu and the board.
#include <nlohmann/json.hpp>

#include "platform/file_io.h"
#include "saved_game/saved_game.h"

namespace Corvanta::Tessellon::SavedGames {

namespace {

constexpr int32_t kVersion = 1;
// Lives in memory only, so a request does not outlast the program.
bool resumeRequested = false;

bool OfferedBoardSize(int64_t size) {
  return size == 4 || size == 5 || size == 6;
}

}  // namespace

// The board size is written beside the record because FromText must hand it to the record's
// parser.
std::string ToText(const SavedGame& game) {
  nlohmann::json doc = {
      {"version", kVersion},
      {"mode", static_cast<int32_t>(game.mode)},
      {"boardSize", game.record.BoardSize()},
      {"aiPlayer", game.aiPlayer},
      {"hintsUsed", game.hintsUsed},
      {"record", game.record.ToText()},
  };
  return doc.dump(2) + "\n";
}

std::optional<SavedGame> FromText(const std::string& text, std::string* error) {
  // Lets each check below refuse in one statement; the reason is dropped when the caller passed no
  // `error`.
  auto fail = [error](std::string why) -> std::optional<SavedGame> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The parser recurses, and would stop at a NUL: both are refused before it runs.
  if (text.find('\0') != std::string::npos) return fail("not a JSON object: it holds a NUL byte");
  if (!Platform::FileIO::JsonNestingWithin(text, kMaxNesting))
    return fail("not a JSON object: it nests deeper than " + std::to_string(kMaxNesting) +
                " levels");
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  // Gives none for a missing key or a value that is not an integer; ranges are checked later,
  // field by field.
  auto integer = [&doc](const char* key) -> std::optional<int64_t> {
    const auto found = doc.find(key);
    if (found == doc.end() || !found->is_number_integer()) return std::nullopt;
    return found->get<int64_t>();
  };
  const auto version = integer("version");
  // A missing version is none, which differs from kVersion, so it is refused like a wrong one.
  if (version != kVersion) return fail("not a saved game of this version");
  const auto mode = integer("mode");
  const auto size = integer("boardSize");
  const auto aiPlayer = integer("aiPlayer");
  const auto hints = integer("hintsUsed");
  const auto record = doc.find("record");
  if (!mode || !size || !aiPlayer || !hints || record == doc.end() || !record->is_string())
    return fail("a field is missing or of the wrong kind");
  SavedGame game;
  // The computer's number must fit the mode: 1 or 2 against the computer, -1 for two players. Any
  // other mode is refused.
  if (*mode == static_cast<int64_t>(GameMode::SinglePlayer)) {
    if (*aiPlayer != 1 && *aiPlayer != 2) return fail("no computer player");
  } else if (*mode == static_cast<int64_t>(GameMode::Multiplayer)) {
    if (*aiPlayer != -1) return fail("a computer player in a game of two players");
  } else {
    return fail("a game mode that cannot be continued");
  }
  // Must come before the size is narrowed to 32 bits below: 4294967300 would turn into 4 there and
  // pass for an offered size.
  if (!OfferedBoardSize(*size)) return fail("a board size that is not offered");
  // The upper bound also keeps the later cast to 32 bits from changing the count.
  if (*hints < 0 || *hints > 100000) return fail("a hint count out of range");
  std::string why;
  auto replayed = Model::GameRecord::FromText(record->get<std::string>(),
                                              static_cast<int32_t>(*size), &why, true);
  if (!replayed) return fail("the record does not replay: " + why);
  // No squares left after the replay means that the game is finished, so there is nothing to
  // continue; ReadGame in the records requires just this state.
  if (replayed->Replay().Squares().empty()) return fail("the game is already over");
  // Filled in only after the last check, so a refused text never yields a half-read game.
  game.mode = static_cast<GameMode>(*mode);
  game.aiPlayer = static_cast<int32_t>(*aiPlayer);
  game.hintsUsed = static_cast<int32_t>(*hints);
  game.record = std::move(*replayed);
  return game;
}

void RequestResume(bool resume) {
  resumeRequested = resume;
}

bool ResumeRequested() {
  return resumeRequested;
}

// Clears the request as it reads it, so one press of continue resumes one time; ResumeRequested
// looks without clearing and has to be asked before this.
bool TakeResumeRequest() {
  const bool requested = resumeRequested;
  resumeRequested = false;
  return requested;
}

}  // namespace Corvanta::Tessellon::SavedGames
