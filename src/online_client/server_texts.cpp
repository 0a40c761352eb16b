/*
 * Maps an answer's code to a text-catalogue key by walking a small constant table from top to
 * bottom. The keys are string literals, so the returned pointer stays valid for the whole run and
 * the caller frees nothing.
 */
#include "online_client/server_texts.h"

#include <utility>

namespace Corvanta::Tessellon::Online {

const char* TextKeyForCode(std::string_view code) {
  static constexpr std::pair<std::string_view, const char*> kKeys[] = {
      {"unreachable", "OnlineUnreachableFormat"},
      {"connection_lost", "OnlineConnectionLost"},
      {"no_answer", "LoginNoAnswer"},
      {"missing_credentials", "LoginMissingFields"},
      {"name_taken", "OnlineNameTaken"},
      {"bad_credentials", "OnlineBadCredentials"},
      {"bad_token", "OnlineBadToken"},
      {"too_many_attempts", "OnlineTooManyAttempts"},
      {"already_logged_in", "OnlineAlreadyLoggedIn"},
      {"not_logged_in", "OnlineNotLoggedIn"},
      {"logged_in_elsewhere", "OnlineLoggedInElsewhere"},
      {"unsupported_version", "OnlineUnsupportedVersion"},
      {"rate_limited", "OnlineRateLimited"},
      {"in_match", "OnlineInMatch"},
      {"draining", "OnlineDraining"},
      {"internal", "OnlineInternal"},
      {"not_your_turn", "OnlineNotYourTurn"},
      {"line_taken", "OnlineLineTaken"},
      {"match_over", "OnlineMatchOver"},
  };
  // The match is exact, letter case included. An unmatched code, the empty one too, gives null,
  // which the caller must test before looking a text up.
  for (const auto& [known, key] : kKeys)
    if (known == code) return key;
  return nullptr;
}

}  // namespace Corvanta::Tessellon::Online
