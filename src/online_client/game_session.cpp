/*
 * Holds one session in a static pointer behind a mutex. Configuring and ending both move the old
 * session out under the lock and destroy it afterwards; GameSession lends a raw pointer that
 * dangles once that happens.
 */
#include "online_client/game_session.h"

#include <mutex>

namespace Corvanta::Tessellon::Online {

namespace {

std::mutex& SessionMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unique_ptr<OnlineSession>& Held() {
  static std::unique_ptr<OnlineSession> session;
  return session;
}

}  // namespace

void ConfigureGameSession(OnlineSession::Options options) {
  auto fresh = std::make_unique<OnlineSession>(std::move(options));
  std::unique_ptr<OnlineSession> old;
  {
    std::lock_guard lock(SessionMutex());
    old = std::move(Held());
    Held() = std::move(fresh);
  }
  // Its destructor runs the answers still waiting, and one that called GameSession under the lock
  // would deadlock.
  old.reset();  // stopped outside the lock
}

OnlineSession* GameSession() {
  std::lock_guard lock(SessionMutex());
  return Held().get();
}

void EndGameSession() {
  std::unique_ptr<OnlineSession> old;
  {
    std::lock_guard lock(SessionMutex());
    old = std::move(Held());
  }
  old.reset();
}

}  // namespace Corvanta::Tessellon::Online
