// The hub's part in a service of several instances: the messages between them (each a JSON
// object with a "Kind"), the players whose matches another instance runs, and the taking over
// of the matches of an instance that stopped or was lost.
//
//   Deliver  {User, From, Text}  owner -> player's instance: a message for the client
//   Kick     {User, From}        the player's connection there is closed (a log-in elsewhere)
//   Joined   {User, Match, From} owner -> player's instance: that match of the player runs at From
//   Left     {User, Match}       owner -> player's instance: the match is over
//   Request  {User, From, Text}  player's instance -> owner: a Move or Resign of the player
//   Attach   {User, From}        player's instance -> owner: the player logged in at From
//   Detach   {User, From}        player's instance -> owner: the player's connection ended
//   NotOwner {User}              owner -> player's instance: the owner does not run the match
//   Released {User, Match}       owner -> player's instance: the owner stops; take the match
//   Resend   {User}              owner -> player's instance: send the unanswered request again
#include <boost/asio/post.hpp>

#include "hub.h"
#include "log.h"
#include "remote_peer.h"

namespace Tessellon::Server {
namespace {

using nlohmann::json;

std::optional<Guid> GuidField(const json& message, const char* name) {
  const auto it = message.find(name);
  if (it == message.end() || !it->is_string()) return std::nullopt;
  return ParseGuid(it->get<std::string>());
}

void SendError(Peer& peer, ErrorCode code, const std::optional<int64_t>& id) {
  peer.Send(ErrorMessage(code, id));
}

std::string TextField(const json& message, const char* name) {
  const auto it = message.find(name);
  return it != message.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void Hub::TellInstance(const std::string& instance, json message) {
  _coordination.Send(instance, message.dump());
}

std::shared_ptr<RemotePeer> Hub::RemoteOf(const Guid& user) const {
  const auto it = _remote.find(user);
  return it == _remote.end() ? nullptr : it->second;
}

void Hub::OnInstanceMessage(const std::string& text) {
  const json message = json::parse(text, nullptr, false);
  if (!message.is_object()) return;
  const std::string kind = TextField(message, "Kind");
  const auto user = GuidField(message, "User");
  if (!user) return;
  const std::string from = TextField(message, "From");
  _coordination.Heard(from);
  try {
    if (kind == "Deliver") return OnDeliver(*user, TextField(message, "Text"));
    if (kind == "Kick") {
      // From a log-in at another instance, for the log-in it replaced (with the error to show);
      // or from the owner of the player's match, which sent the error before.
      if (message.contains("Login")) {
        const auto it = _online.find(*user);
        if (it == _online.end() || it->second->state.login != TextField(message, "Login")) return;
        SendError(*it->second, ErrorCode::LoggedInElsewhere, std::nullopt);
      }
      return OnKick(*user);
    }
    if (kind == "Request") return OnRemoteRequest(*user, from, TextField(message, "Text"));
    if (kind == "Attach") return OnAttach(*user, from);
    if (kind == "Detach") return OnDetach(*user, from);
    if (kind == "NotOwner") return OnNotOwner(*user);
    if (kind == "Resend") {
      if (const auto it = _elsewhere.find(*user);
          it != _elsewhere.end() && !it->second.pending.empty()) {
        TellInstance(it->second.owner, {{"Kind", "Request"},
                                        {"User", GuidText(*user)},
                                        {"From", _coordination.Self()},
                                        {"Text", it->second.pending}});
      }
      return;
    }
    const auto match = GuidField(message, "Match");
    if (!match) return;
    if (kind == "Joined") return OnJoined(*user, *match, from);
    if (kind == "Left") return OnLeft(*user, *match);
    if (kind == "Released") {
      if (const auto it = _elsewhere.find(*user);
          it != _elsewhere.end() && it->second.match == *match) {
        Follow(*user);
      }
    }
  } catch (const StorageError& error) {
    Log(std::string("storage failed: ") + error.what());
  }
}

// --- The player's instance ---

void Hub::Forward(const Guid& user, std::string request, const std::optional<int64_t>& id) {
  auto& elsewhere = _elsewhere.at(user);
  elsewhere.pending = request;
  elsewhere.pendingId = id;
  TellInstance(elsewhere.owner, {{"Kind", "Request"},
                                 {"User", GuidText(user)},
                                 {"From", _coordination.Self()},
                                 {"Text", std::move(request)}});
}

void Hub::OnDeliver(const Guid& user, const std::string& text) {
  const auto it = _online.find(user);
  if (it == _online.end()) return;
  const json message = json::parse(text, nullptr, false);
  // The end of the match run elsewhere: the player is out of it before they read the result, so
  // a search sent as soon as they have it is not refused as one from a player still in a match
  // (the owner's Left comes as a message of its own, which that search could overtake).
  if (const auto elsewhere = _elsewhere.find(user);
      elsewhere != _elsewhere.end() && message.is_object() &&
      message.value("type", "") == "GameOver" && message.contains("body") &&
      message["body"].is_object() &&
      message["body"].value("MatchId", "") == GuidText(elsewhere->second.match)) {
    const Guid match = elsewhere->second.match;  // a copy: OnLeft erases the entry
    OnLeft(user, match);
  }
  it->second->Send(text);
  // The answer to the forwarded request: it need not go again.
  if (const auto elsewhere = _elsewhere.find(user);
      elsewhere != _elsewhere.end() && elsewhere->second.pendingId) {
    if (message.is_object() && message.contains("id") && message["id"].is_number_integer() &&
        message["id"].get<int64_t>() == *elsewhere->second.pendingId) {
      elsewhere->second.pending.clear();
      elsewhere->second.pendingId.reset();
    }
  }
}

void Hub::OnKick(const Guid& user) {
  const auto it = _online.find(user);
  if (it == _online.end()) {
    _elsewhere.erase(user);
    return;
  }
  // As when the connection drops: away from a match run here, its owner told when run elsewhere.
  const auto peer = it->second;
  Detach(peer);
  peer->Close();
}

void Hub::OnJoined(const Guid& user, const Guid& match, const std::string& owner) {
  if (!_online.contains(user)) {
    // Gone before the match began: away from it.
    TellInstance(owner,
                 {{"Kind", "Detach"}, {"User", GuidText(user)}, {"From", _coordination.Self()}});
    return;
  }
  _searching.erase(user);
  auto& elsewhere = _elsewhere[user];
  if (elsewhere.match != match) elsewhere = Elsewhere{};
  elsewhere.match = match;
  elsewhere.owner = owner;
}

void Hub::OnLeft(const Guid& user, const Guid& match) {
  const auto it = _elsewhere.find(user);
  if (it == _elsewhere.end() || it->second.match != match) return;
  _elsewhere.erase(it);
  auto& finished = _finished[match];
  if (finished[0] == Guid()) {
    finished = {user, user};
    _finishedOrder.push_back(match);
  } else {
    finished[1] = user;
  }
}

void Hub::OnNotOwner(const Guid& user) {
  if (_elsewhere.contains(user)) Follow(user);
}

void Hub::Follow(const Guid& user) {
  const auto it = _elsewhere.find(user);
  if (it == _elsewhere.end()) return;
  const Elsewhere was = it->second;
  _elsewhere.erase(it);
  try {
    Rejoin(user, was.pending, was.pendingId, was.match);
  } catch (const StorageError& error) {
    // Tried again at the next look (housekeeping) while the owner stays gone.
    Log(std::string("storage failed while following a match: ") + error.what());
    _elsewhere.emplace(user, was);
  }
}

void Hub::Rejoin(const Guid& user, const std::string& pending, const std::optional<int64_t>& id,
                 const Guid& lastMatch) {
  const auto online = _online.find(user);
  if (online == _online.end()) return;
  const auto peer = online->second;
  if (const MatchPtr match = ResolveMatch(user)) {
    PlayerBack(match, match->players[0].id == user ? 1 : 2, *peer);
    if (!pending.empty()) {
      const ParsedRequest parsed = ParseRequest(pending);
      if (parsed.request) Handle(peer, *parsed.request, pending);
    }
    return;
  }
  if (const auto it = _elsewhere.find(user); it != _elsewhere.end()) {
    TellInstance(it->second.owner,
                 {{"Kind", "Attach"}, {"User", GuidText(user)}, {"From", _coordination.Self()}});
    if (!pending.empty()) Forward(user, pending, id);
    return;
  }
  // No match in play: it ended, and its owner may have been lost before saying so.
  if (const auto stored = _storage.Match(lastMatch); stored && stored->result) {
    ShowFinished(*peer, user);
  }
}

// --- The owner ---

void Hub::OnRemoteRequest(const Guid& user, const std::string& from, const std::string& text) {
  const auto remote = RemoteOf(user);
  if (!remote || remote->Instance() != from) {
    TellInstance(from, {{"Kind", "NotOwner"}, {"User", GuidText(user)}});
    return;
  }
  const ParsedRequest parsed = ParseRequest(text);
  if (!parsed.request) return;
  if (parsed.request->type != RequestType::Move && parsed.request->type != RequestType::Resign) {
    return;
  }
  try {
    Handle(remote, *parsed.request, text);
  } catch (const StorageError& error) {
    Log(std::string("storage failed: ") + error.what());
    remote->Send(ErrorMessage(ErrorCode::Internal, parsed.id));
  }
}

void Hub::OnAttach(const Guid& user, const std::string& from) {
  const auto it = _matchOf.find(user);
  if (it == _matchOf.end() || _draining) {
    TellInstance(from, {{"Kind", "NotOwner"}, {"User", GuidText(user)}});
    return;
  }
  const MatchPtr match = it->second;
  // An older connection of the player, here or at a third instance, gives way.
  if (const auto local = _online.find(user); local != _online.end()) {
    const auto peer = local->second;
    SendError(*peer, ErrorCode::LoggedInElsewhere, std::nullopt);
    _online.erase(local);
    peer->state.user.reset();
    peer->Close();
  }
  if (const auto old = RemoteOf(user); old && old->Instance() != from) {
    SendError(*old, ErrorCode::LoggedInElsewhere, std::nullopt);
    old->Close();
  }
  const auto remote = std::make_shared<RemotePeer>(_coordination, user, from);
  _remote[user] = remote;
  TellInstance(from, {{"Kind", "Joined"},
                      {"User", GuidText(user)},
                      {"Match", GuidText(match->id)},
                      {"From", _coordination.Self()}});
  PlayerBack(match, match->players[0].id == user ? 1 : 2, *remote);
}

void Hub::OnDetach(const Guid& user, const std::string& from) {
  const auto remote = RemoteOf(user);
  if (!remote || remote->Instance() != from) return;
  _remote.erase(user);
  if (const auto it = _matchOf.find(user); it != _matchOf.end()) {
    const MatchPtr match = it->second;
    PlayerAway(match, match->players[0].id == user ? 1 : 2);
  }
}

// --- Both ---

void Hub::Watch() {
  std::vector<Guid> orphaned;
  for (const auto& [user, elsewhere] : _elsewhere) {
    if (!_coordination.Alive(elsewhere.owner)) orphaned.push_back(user);
  }
  for (const Guid& user : orphaned) {
    Log("the instance running the match of a player here is gone: taking it over");
    Follow(user);
  }
  std::vector<std::pair<Guid, std::string>> lost;
  for (const auto& [user, remote] : _remote) {
    if (!_coordination.Alive(remote->Instance())) lost.emplace_back(user, remote->Instance());
  }
  for (const auto& [user, instance] : lost) OnDetach(user, instance);
}

void Hub::Restored() {
  // A searcher may have been paired meanwhile, its news lost: the database knows.
  std::vector<Guid> paired;
  for (const auto& [user, search] : _searching) {
    bool inMatch = false;
    try {
      inMatch = _storage.OpenMatchOf(user).has_value();
    } catch (const StorageError& error) {
      Log(std::string("storage failed: ") + error.what());
    }
    if (inMatch) {
      paired.push_back(user);
    } else {
      Requeue({user, _coordination.Self()}, search.boardSize);
    }
  }
  for (const Guid& user : paired) {
    _searching.erase(user);
    try {
      Rejoin(user, {}, std::nullopt, Guid());
    } catch (const StorageError& error) {
      Log(std::string("storage failed: ") + error.what());
    }
  }
  // Requests forwarded here meanwhile may have been lost.
  for (const auto& [user, remote] : _remote) {
    TellInstance(remote->Instance(), {{"Kind", "Resend"}, {"User", GuidText(user)}});
  }
  for (const auto& [user, elsewhere] : _elsewhere) {
    TellInstance(elsewhere.owner,
                 {{"Kind", "Attach"}, {"User", GuidText(user)}, {"From", _coordination.Self()}});
    if (!elsewhere.pending.empty()) {
      TellInstance(elsewhere.owner, {{"Kind", "Request"},
                                     {"User", GuidText(user)},
                                     {"From", _coordination.Self()},
                                     {"Text", elsewhere.pending}});
    }
  }
}

void Hub::Forget(const MatchPtr& match) {
  match->ending = true;
  ++match->clockGeneration;
  match->clock.cancel();
  for (std::size_t k = 0; k < 2; ++k) {
    ++match->graceGeneration[k];
    match->grace[k].cancel();
  }
  for (const auto& player : match->players) {
    if (const auto it = _matchOf.find(player.id); it != _matchOf.end() && it->second == match) {
      _matchOf.erase(it);
    }
  }
  _matches.erase(match->id);
}

void Hub::Disown(const MatchPtr& match) {
  Log("match " + GuidText(match->id) + " is run by another instance now");
  Forget(match);
  for (const auto& player : match->players) {
    if (const auto remote = RemoteOf(player.id)) {
      _remote.erase(player.id);
      TellInstance(remote->Instance(), {{"Kind", "NotOwner"}, {"User", GuidText(player.id)}});
    } else if (_online.contains(player.id)) {
      Rejoin(player.id, {}, std::nullopt, match->id);
    }
  }
}

}  // namespace Tessellon::Server
