#pragma once
// The messages of docs/protocol.md: reading a client's request from its text, and the error
// codes with their English texts. Pure functions, so the parser can be fuzzed on its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "guid_text.h"

namespace Tessellon::Server {

inline constexpr int64_t kProtocolVersion = 1;

enum class RequestType {
  Hello,
  Register,
  LogIn,
  LogInWithToken,
  LogOut,
  OnlineUsers,
  Search,
  Cancel,
  Move,
  Resign,
};

enum class ErrorCode {
  BadMessage,
  UnknownType,
  HelloRequired,
  UnsupportedVersion,
  RateLimited,
  InvalidUserName,
  InvalidPassword,
  MissingCredentials,
  NameTaken,
  BadCredentials,
  BadToken,
  TooManyAttempts,
  AlreadyLoggedIn,
  NotLoggedIn,
  LoggedInElsewhere,
  BadBoardSize,
  InMatch,
  NoMatch,
  MatchOver,
  BadMoveNumber,
  NotYourTurn,
  BadLine,
  LineTaken,
  Draining,
  SearchUnavailable,
  Internal,
};

// The stable code ("not_your_turn") and the English text of an error.
std::string_view ErrorCodeName(ErrorCode code);
std::string_view ErrorText(ErrorCode code);

// One request, with the fields of its type filled and the others left at their defaults.
struct Request {
  RequestType type = RequestType::Hello;
  std::optional<int64_t> id;
  int64_t version = 0;
  std::string client;
  std::string userName;
  std::string password;
  bool remember = false;
  std::string token;
  int64_t boardSize = 0;
  Guid matchId;
  int64_t moveNumber = 0;
  int64_t startPoint = 0;
  int64_t endPoint = 0;
};

struct ParsedRequest {
  std::optional<Request> request;  // none when the text was refused
  ErrorCode error = ErrorCode::BadMessage;
  std::optional<int64_t> id;  // the request's id when it could be read, for the error reply
};

// Reads one message. Never throws: any text gives a request or an error.
ParsedRequest ParseRequest(std::string_view text);

// {"type": type, "id": id (when given), "body": body} as text.
std::string Envelope(std::string_view type, const std::optional<int64_t>& id,
                     const nlohmann::json& body);
std::string ErrorMessage(ErrorCode code, const std::optional<int64_t>& id,
                         std::string_view message = {});

}  // namespace Tessellon::Server
