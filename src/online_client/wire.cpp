/*
 * Converts between the server's JSON text and the game's online records. ParseMessage opens the
 * envelope and leaves its body as JSON; the Read functions then build a record from such a body
 * through the field readers, which hold the type checks. A bad field raises WireError out of the
 * whole read, so a half-filled record is never returned. FormatMessage builds the outgoing
 * envelope.
 */
#include "online_client/wire.h"

#include <cctype>
#include <limits>
#include <memory>

namespace Corvanta::Tessellon::Online::Wire {

namespace {

using nlohmann::json;

// Returns a reference into `body`, so `body` must outlive its use. A field that is present but
// null passes here and is refused by the caller's type check.
const json& Field(const json& body, const char* field) {
  if (!body.is_object()) throw WireError("a record is not an object");
  auto it = body.find(field);
  if (it == body.end()) throw WireError(std::string("the field ") + field + " is missing");
  return *it;
}

[[noreturn]] void WrongType(const char* field) {
  throw WireError(std::string("the field ") + field + " has the wrong type");
}

// Gives 0 to 15, or -1 for any other character; 'F' is lowered to 'f' and gives 15.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

std::optional<SharedModel::Guid> ParseGuid(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  SharedModel::Guid::Bytes bytes{};
  std::size_t out = 0;
  // Two digits are read per step. The groups between hyphens have even lengths, so a pair never
  // straddles a hyphen, and with the size fixed at 36 the last pair sits at 34 and 35. `text[i +
  // 1]` therefore stays in range and exactly 16 bytes are filled.
  for (std::size_t i = 0; i < text.size();) {
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (text[i] != '-') return std::nullopt;
      ++i;
      continue;
    }
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // "1f" gives 1 * 16 + 15 = 31.
    bytes[out++] = static_cast<uint8_t>(high * 16 + low);
    i += 2;
  }
  return SharedModel::Guid(bytes);
}

std::string FormatGuid(const SharedModel::Guid& guid) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(36);
  const auto& bytes = guid.ToBytes();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // These are byte positions, not text positions: after 4 bytes, 8 digits have been written,
    // which puts the first hyphen at index 8, where ParseGuid expects it.
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  return text;
}

Message ParseMessage(std::string_view text) {
  // The last argument turns the library's exceptions off; malformed text comes back as a discarded
  // value and is reported as WireError like the other failures.
  json parsed = json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) throw WireError("a message is not an object");
  Message message;
  message.type = Text(parsed, "type");
  // A null id counts as absent, and so does a null body below, which then keeps its default {}.
  if (auto it = parsed.find("id"); it != parsed.end() && !it->is_null()) {
    if (!it->is_number_integer()) WrongType("id");
    message.id = it->get<long long>();
  }
  if (auto it = parsed.find("body"); it != parsed.end() && !it->is_null()) {
    if (!it->is_object()) WrongType("body");
    message.body = std::move(*it);
  }
  return message;
}

std::string FormatMessage(std::string_view type, std::optional<long long> id, const json& body) {
  // The library reads a list of pairs that begin with a string as an object, so this is {"type":
  // ...} and not an array.
  json message = {{"type", type}};
  if (id) message["id"] = *id;
  // `empty()` is true for null as well as {}, so neither is written; ParseMessage reads the
  // missing body back as {}.
  if (!body.empty()) message["body"] = body;
  return message.dump();
}

int Int(const json& body, const char* field) {
  const json& value = Field(body, field);
  // Tests how the number was written, not its value: 3 passes, 3.0 is refused.
  if (!value.is_number_integer()) WrongType(field);
  const auto n = value.get<long long>();
  // Checked while still a long long, because the cast to int would silently change a value such as
  // 3000000000.
  if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) WrongType(field);
  return static_cast<int>(n);
}

std::optional<int> OptionalInt(const json& body, const char* field) {
  if (!body.is_object()) throw WireError("a record is not an object");
  auto it = body.find(field);
  // Absent and null both mean none, but a value of another type still raises WireError through
  // Int.
  if (it == body.end() || it->is_null()) return std::nullopt;
  return Int(body, field);
}

std::string Text(const json& body, const char* field) {
  const json& value = Field(body, field);
  if (!value.is_string()) WrongType(field);
  return value.get<std::string>();
}

double Number(const json& body, const char* field, double fallback) {
  // More lenient than OptionalInt: a body that is not an object gives the fallback instead of an
  // error. Flag does the same with false.
  if (!body.is_object()) return fallback;
  auto it = body.find(field);
  if (it == body.end() || it->is_null()) return fallback;
  if (!it->is_number()) WrongType(field);
  return it->get<double>();
}

bool Flag(const json& body, const char* field) {
  if (!body.is_object()) return false;
  auto it = body.find(field);
  if (it == body.end() || it->is_null()) return false;
  if (!it->is_boolean()) WrongType(field);
  return it->get<bool>();
}

SharedModel::Guid Id(const json& body, const char* field) {
  auto guid = ParseGuid(Text(body, field));
  // A text that is not a well-formed identifier is reported as a wrong type. WrongType never
  // returns, so the dereference below always has a value.
  if (!guid) WrongType(field);
  return *guid;
}

SharedModel::User ReadUser(const json& body) {
  SharedModel::User user;
  user.SetUserId(Id(body, "UserId"));
  user.SetUserName(Text(body, "UserName"));
  user.SetRating(Int(body, "Rating"));
  user.SetRanking(OptionalInt(body, "Ranking"));
  return user;
}

SharedModel::MatchMovement ReadMovement(const json& body) {
  SharedModel::MatchMovement move;
  move.SetMatchId(Id(body, "MatchId"));
  move.SetPlayer(Int(body, "Player"));
  move.SetStartPoint(Int(body, "StartPoint"));
  move.SetEndPoint(Int(body, "EndPoint"));
  return move;
}

SharedModel::MatchCreated ReadMatchCreated(const json& body) {
  SharedModel::MatchCreated match;
  match.SetMatchId(Id(body, "MatchId"));
  // The players are nested objects, each read into a User of its own that the match shares by
  // pointer. An error inside one names the inner field, for example Rating, not PlayerOne.
  match.SetPlayerOne(std::make_shared<SharedModel::User>(ReadUser(Field(body, "PlayerOne"))));
  match.SetPlayerTwo(std::make_shared<SharedModel::User>(ReadUser(Field(body, "PlayerTwo"))));
  match.SetBoardSize(Int(body, "BoardSize"));
  return match;
}

SharedModel::MatchUpdated ReadMatchUpdated(const json& body) {
  SharedModel::MatchUpdated update;
  // LastMovement is required: an update without it, or with null there, raises WireError.
  update.SetLastMovement(
      std::make_shared<SharedModel::MatchMovement>(ReadMovement(Field(body, "LastMovement"))));
  update.SetLastMovementPlayer(Int(body, "LastMovementPlayer"));
  update.SetNextMovementPlayer(Int(body, "NextMovementPlayer"));
  update.SetScore1(Int(body, "Score1"));
  update.SetScore2(Int(body, "Score2"));
  return update;
}

SharedModel::GameOver ReadGameOver(const json& body) {
  SharedModel::GameOver over;
  over.SetWinner(Int(body, "Winner"));
  over.SetWinReason(Int(body, "WinReason"));
  over.SetPlayer1Score(Int(body, "Player1Score"));
  over.SetPlayer2Score(Int(body, "Player2Score"));
  over.SetPlayer1Rating(Int(body, "Player1Rating"));
  over.SetPlayer2Rating(Int(body, "Player2Rating"));
  over.SetPlayer1RatingDelta(Int(body, "Player1RatingDelta"));
  over.SetPlayer2RatingDelta(Int(body, "Player2RatingDelta"));
  return over;
}

}  // namespace Corvanta::Tessellon::Online::Wire
