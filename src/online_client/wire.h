#pragma once
// The online records in the JSON form the server speaks (docs/protocol.md): the record's
// fields by their own names, identifiers as 8-4-4-4-12 lowercase hex texts. Reading is strict
// about types and lenient about extra fields: a field of the wrong type raises WireError, an
// unknown field is ignored.
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "online/game_over.h"
#include "online/guid.h"
#include "online/match_created.h"
#include "online/match_movement.h"
#include "online/match_updated.h"
#include "online/user.h"

namespace Corvanta::Tessellon::Online::Wire {

inline constexpr int kProtocolVersion = 1;

class WireError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "0f8e2c1a-5b7d-4e3f-9a10-2b3c4d5e6f70"; either letter case is read.
std::optional<SharedModel::Guid> ParseGuid(std::string_view text);
std::string FormatGuid(const SharedModel::Guid& guid);

// A message: its type, the request id it answers (none for a push) and its body ({} when
// absent). Raises WireError when the text is not such a JSON object.
struct Message {
  std::string type;
  std::optional<long long> id;
  nlohmann::json body = nlohmann::json::object();
};
Message ParseMessage(std::string_view text);
std::string FormatMessage(std::string_view type, std::optional<long long> id,
                          const nlohmann::json& body);

SharedModel::User ReadUser(const nlohmann::json& body);
SharedModel::MatchMovement ReadMovement(const nlohmann::json& body);
SharedModel::MatchCreated ReadMatchCreated(const nlohmann::json& body);
SharedModel::MatchUpdated ReadMatchUpdated(const nlohmann::json& body);
SharedModel::GameOver ReadGameOver(const nlohmann::json& body);

// Fields of a body: required (WireError when absent or of another type) or optional.
int Int(const nlohmann::json& body, const char* field);
std::optional<int> OptionalInt(const nlohmann::json& body, const char* field);
std::string Text(const nlohmann::json& body, const char* field);
double Number(const nlohmann::json& body, const char* field, double fallback);
bool Flag(const nlohmann::json& body, const char* field);
SharedModel::Guid Id(const nlohmann::json& body, const char* field);

}  // namespace Corvanta::Tessellon::Online::Wire
