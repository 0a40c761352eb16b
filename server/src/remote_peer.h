#pragma once
// A player of a match run here whose connection is held by another instance: what the hub
// sends them goes there, through the coordination, and that instance hands it to the client.
#include <string>

#include <nlohmann/json.hpp>

#include "coordination.h"
#include "peer.h"

namespace Tessellon::Server {

class RemotePeer final : public Peer {
 public:
  RemotePeer(Coordination& coordination, const Guid& user, std::string instance)
      : _coordination(coordination), _instance(std::move(instance)) {
    state.hello = true;
    state.user = user;
  }

  void Send(std::string message) override {
    _coordination.Send(_instance, nlohmann::json{{"Kind", "Deliver"},
                                                 {"User", GuidText(*state.user)},
                                                 {"From", _coordination.Self()},
                                                 {"Text", std::move(message)}}
                                      .dump());
  }
  // The connection there is closed (a log-in elsewhere, or a stop).
  void Close() override {
    _coordination.Send(_instance, nlohmann::json{{"Kind", "Kick"},
                                                 {"User", GuidText(*state.user)},
                                                 {"From", _coordination.Self()}}
                                      .dump());
  }
  bool Open() const override { return true; }
  const std::string& Address() const override { return _instance; }
  const std::string& Instance() const { return _instance; }

 private:
  Coordination& _coordination;
  std::string _instance;
};

}  // namespace Tessellon::Server
