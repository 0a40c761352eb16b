/*
 * Turns the text of a client message into a typed request, and builds the JSON text of replies.
 * ParseRequest decodes the envelope, then reads the fields of the given type through small readers
 * that throw Refused; it catches this itself and returns the error already set in its result.
 * ErrorMessage takes its code and wording from a table indexed by ErrorCode and passes them to
 * Envelope. Only the form of a message is checked here, so numbers such as a board size come out
 * with their range unchecked.
 */
#include "protocol.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace Tessellon::Server {
namespace {

using nlohmann::json;

struct ErrorEntry {
  std::string_view name;
  std::string_view text;
};

// In the order of ErrorCode.
constexpr std::array<ErrorEntry, 26> kErrors{{
    {"bad_message", "The message could not be read."},
    {"unknown_type", "The server does not know this request."},
    {"hello_required", "The game must say hello first."},
    {"unsupported_version",
     "This version of the game cannot play on this server. Please update the game."},
    {"rate_limited", "Too many messages. Please slow down."},
    {"invalid_user_name", "This user name cannot be used."},
    {"invalid_password", "This password cannot be used."},
    {"missing_credentials", "You must enter the user name and password."},
    {"name_taken", "This user name is already taken."},
    {"bad_credentials", "Wrong user name or password."},
    {"bad_token", "Your session has ended. Please log in again."},
    {"too_many_attempts", "Too many log-in attempts. Please wait a minute and try again."},
    {"already_logged_in", "You are already logged in."},
    {"not_logged_in", "Please log in first."},
    {"logged_in_elsewhere", "You logged in somewhere else."},
    {"bad_board_size", "The board size must be 4, 5 or 6."},
    {"in_match", "You are already playing a match."},
    {"no_match", "There is no such match."},
    {"match_over", "This match is over."},
    {"bad_move_number", "This move does not follow the last one."},
    {"not_your_turn", "It is not your turn."},
    {"bad_line", "There is no line between these dots."},
    {"line_taken", "This line is already drawn."},
    {"draining", "The server is restarting. Please connect again."},
    {"search_unavailable", "Match-making is unavailable for a moment. Please search again."},
    {"internal", "Something went wrong on the server. Please try again."},
}};
// Catches an entry added on one side only, as long as Internal stays the last enumerator. Two
// entries in the wrong order still compile and would give clients the wrong code.
static_assert(kErrors.size() == static_cast<std::size_t>(ErrorCode::Internal) + 1);

// Names are matched exactly, including case, so "login" is an unknown type.
constexpr std::array<std::pair<std::string_view, RequestType>, 10> kTypes{{
    {"Hello", RequestType::Hello},
    {"Register", RequestType::Register},
    {"LogIn", RequestType::LogIn},
    {"LogInWithToken", RequestType::LogInWithToken},
    {"LogOut", RequestType::LogOut},
    {"OnlineUsers", RequestType::OnlineUsers},
    {"Search", RequestType::Search},
    {"Cancel", RequestType::Cancel},
    {"Move", RequestType::Move},
    {"Resign", RequestType::Resign},
}};

// A field that is missing or of the wrong JSON type refuses the message.
struct Refused {};

// The result refers into `body`, which must outlive it. A field set to null counts as present and
// is left to the caller's type check.
const json& Field(const json& body, const char* name) {
  const auto it = body.find(name);
  if (it == body.end()) throw Refused{};
  return *it;
}
std::string Text(const json& body, const char* name) {
  const json& value = Field(body, name);
  if (!value.is_string()) throw Refused{};
  return value.get<std::string>();
}
int64_t Integer(const json& body, const char* name) {
  const json& value = Field(body, name);
  // This test must come first: is_number_integer is also true for unsigned values, and
  // 9223372036854775808 would turn negative in the conversion to int64_t.
  if (value.is_number_unsigned() &&
      value.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    throw Refused{};
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  // An unsigned beyond int64 or a fraction is no integer of ours.
  throw Refused{};
}
// `absent` stands in only for a missing field; null or 0 still refuses the message.
bool Boolean(const json& body, const char* name, bool absent) {
  const auto it = body.find(name);
  if (it == body.end()) return absent;
  if (!it->is_boolean()) throw Refused{};
  return it->get<bool>();
}
Guid Identifier(const json& body, const char* name) {
  const auto guid = ParseGuid(Text(body, name));
  if (!guid) throw Refused{};
  return *guid;
}

}  // namespace

std::string_view ErrorCodeName(ErrorCode code) {
  return kErrors[static_cast<std::size_t>(code)].name;
}
std::string_view ErrorText(ErrorCode code) {
  return kErrors[static_cast<std::size_t>(code)].text;
}

ParsedRequest ParseRequest(std::string_view text) {
  ParsedRequest result;
  // Without exceptions, malformed text yields a discarded value, which the next line turns into
  // BadMessage, the default error of the result.
  json message = json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (message.is_discarded() || !message.is_object()) return result;
  // The id is read before anything else can fail, so later errors can still be matched to their
  // request. It may be missing, but a negative, fractional or oversized one refuses the message
  // and leaves the result's id empty.
  if (const auto id = message.find("id"); id != message.end()) {
    if (!id->is_number_integer() || id->get<int64_t>() < 0 ||
        (id->is_number_unsigned() &&
         id->get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))) {
      return result;
    }
    result.id = id->get<int64_t>();
  }
  const auto type = message.find("type");
  if (type == message.end() || !type->is_string()) return result;
  const std::string& typeName = type->get_ref<const std::string&>();
  const auto known = std::find_if(kTypes.begin(), kTypes.end(),
                                  [&](const auto& entry) { return entry.first == typeName; });
  if (known == kTypes.end()) {
    result.error = ErrorCode::UnknownType;
    return result;
  }
  // A missing body is read as an empty object: LogOut passes without one, while Hello is refused
  // for its missing Version. A body that is present but not an object is refused.
  static const json kEmpty = json::object();
  const json* body = &kEmpty;
  if (const auto it = message.find("body"); it != message.end()) {
    if (!it->is_object()) return result;
    body = &*it;
  }

  Request request;
  request.type = known->second;
  request.id = result.id;
  try {
    switch (request.type) {
      case RequestType::Hello:
        request.version = Integer(*body, "Version");
        // Client is optional, but when present it must be a string.
        if (body->contains("Client")) request.client = Text(*body, "Client");
        break;
      case RequestType::Register:
      case RequestType::LogIn:
        request.userName = Text(*body, "UserName");
        request.password = Text(*body, "Password");
        request.remember = Boolean(*body, "Remember", false);
        break;
      case RequestType::LogInWithToken:
        request.token = Text(*body, "Token");
        break;
      case RequestType::Search:
        request.boardSize = Integer(*body, "BoardSize");
        break;
      case RequestType::Move:
        request.matchId = Identifier(*body, "MatchId");
        request.moveNumber = Integer(*body, "MoveNumber");
        request.startPoint = Integer(*body, "StartPoint");
        request.endPoint = Integer(*body, "EndPoint");
        break;
      case RequestType::Resign:
        request.matchId = Identifier(*body, "MatchId");
        break;
      // These types need no fields, so whatever their body holds is ignored.
      case RequestType::LogOut:
      case RequestType::OnlineUsers:
      case RequestType::Cancel:
        break;
    }
  } catch (const Refused&) {
    // The half-filled request is dropped here; the result still holds BadMessage and any id read
    // above.
    return result;
  }
  result.request = std::move(request);
  return result;
}

std::string Envelope(std::string_view type, const std::optional<int64_t>& id, const json& body) {
  json message = json::object();
  message["type"] = type;
  // Without an id the key is left out, not sent as null.
  if (id) message["id"] = *id;
  message["body"] = body;
  // Texts of ours and of stored accounts are valid UTF-8; replace rather than throw regardless.
  return message.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string ErrorMessage(ErrorCode code, const std::optional<int64_t>& id,
                         std::string_view message) {
  // The nested braces become a JSON object, not an array, because each inner list is a pair that
  // starts with a string. An empty `message` selects the standard text of the code.
  return Envelope(
      "Error", id,
      {{"Code", ErrorCodeName(code)}, {"Message", message.empty() ? ErrorText(code) : message}});
}

}  // namespace Tessellon::Server
