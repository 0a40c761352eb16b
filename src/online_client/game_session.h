#pragma once
// The game's one online session. The executable configures it at start (the server's
// address from --server, the preference or the local default) without connecting; the
// log-in scene starts it, so the computer and two-player modes never touch the network. It
// lives until EndGameSession (the end of the run).
#include <memory>
#include <optional>
#include <string>

#include "online_client/online_session.h"

namespace Corvanta::Tessellon::Online {

// Preference keys: the server's address chosen by the player, and the session token kept by
// "Remember me" (never the password).
inline constexpr const char* kServerAddressKey = "ServerAddress";
inline constexpr const char* kSessionTokenKey = "OnlineSessionToken";

// Replaces the session (the old one is stopped first).
void ConfigureGameSession(OnlineSession::Options options);
// None until configured.
OnlineSession* GameSession();
// Stops and drops the session; no answer or event of it comes afterwards.
void EndGameSession();

}  // namespace Corvanta::Tessellon::Online
