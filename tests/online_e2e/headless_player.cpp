/*
 * Drives one side of an online match through a real session and lets a test thread wait for what
 * comes of it. Bus listeners and answer handlers change their data under one mutex and then wake
 * one condition variable, on which the waits for answers and states sleep. Requests share a helper
 * that turns a handler's call into a returned value. The board is rebuilt from a session snapshot
 * on each call, and the next line is chosen from it, so no copy of the game can go stale here.
 */
#include "headless_player.h"

#include <algorithm>

#include "common/game_event.h"
#include "platform/listener.h"

namespace Corvanta::Tessellon::Testing {

namespace {

using namespace std::chrono_literals;
constexpr const char* kPassword = "secret-pass";

}  // namespace

// The listeners are added before the session starts, so no early event is missed. `url` must be a
// valid address, as the parsed result is dereferenced directly. The short retries bring a dropped
// client back quickly.
HeadlessPlayer::HeadlessPlayer(const std::string& url, std::string name) : _name(std::move(name)) {
  _bus.AddListener(GameEvent::MATCH_CREATED,
                   Platform::Listener::Of(this, &HeadlessPlayer::OnMatchCreated));
  _bus.AddListener(GameEvent::MATCH_UPDATED,
                   Platform::Listener::Of(this, &HeadlessPlayer::OnMatchUpdated));
  _bus.AddListener(GameEvent::GAME_OVER, Platform::Listener::Of(this, &HeadlessPlayer::OnGameOver));
  Online::OnlineSession::Options options;
  options.connection.address = *Online::ParseServerAddress(url);
  options.connection.firstRetry = 100ms;
  options.connection.lastRetry = 1s;
  options.client = "tessellon e2e";
  options.bus = &_bus;
  _session = std::make_unique<Online::OnlineSession>(std::move(options));
  _session->Start();
}

// Members are destroyed in reverse order of declaration, so without the reset the mutex, the
// condition variable and the counters would go before the session that still reports to them.
HeadlessPlayer::~HeadlessPlayer() {
  _session.reset();  // stopped before the bus and the listeners go
}

// `counter` must be one of the counts guarded by `_mutex`. The lock is released before the
// notification, so a woken thread does not run straight into it.
void HeadlessPlayer::Note(int& counter) {
  {
    std::lock_guard lock(_mutex);
    ++counter;
  }
  _woken.notify_all();
}

void HeadlessPlayer::OnMatchCreated() {
  Note(_matchCreated);
}
void HeadlessPlayer::OnMatchUpdated() {
  Note(_matchUpdated);
}
void HeadlessPlayer::OnGameOver() {
  Note(_gameOver);
}

int HeadlessPlayer::MatchCreatedEvents() const {
  std::lock_guard lock(_mutex);
  return _matchCreated;
}
int HeadlessPlayer::MatchUpdatedEvents() const {
  std::lock_guard lock(_mutex);
  return _matchUpdated;
}
int HeadlessPlayer::GameOverEvents() const {
  std::lock_guard lock(_mutex);
  return _gameOver;
}

// The box is shared with the handler, so an answer that comes after the 20 seconds still has
// somewhere to go. `ask` runs without the lock because the session may answer within the call, and
// the handler would then deadlock on `_mutex`.
std::optional<HeadlessPlayer::Answer> HeadlessPlayer::Await(
    const std::function<void(Online::OnlineSession::AnswerHandler)>& ask) {
  auto box = std::make_shared<std::optional<Answer>>();
  ask([this, box](const Answer& answer) {
    {
      std::lock_guard lock(_mutex);
      *box = answer;
    }
    _woken.notify_all();
  });
  std::unique_lock lock(_mutex);
  _woken.wait_for(lock, 20s, [&] { return box->has_value(); });
  return *box;
}

std::optional<HeadlessPlayer::Answer> HeadlessPlayer::Register() {
  return Await([this](auto handler) { _session->Register(_name, kPassword, false, handler); });
}
std::optional<HeadlessPlayer::Answer> HeadlessPlayer::LogIn() {
  return Await([this](auto handler) { _session->LogIn(_name, kPassword, false, handler); });
}
std::optional<HeadlessPlayer::Answer> HeadlessPlayer::Search(int boardSize) {
  return Await([&](auto handler) { _session->Search(boardSize, handler); });
}
std::optional<HeadlessPlayer::Answer> HeadlessPlayer::Resign() {
  return Await([this](auto handler) { _session->Resign(handler); });
}

bool HeadlessPlayer::WaitFor(const std::function<bool(const Snapshot&)>& test,
                             std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // `test` is called without holding `_mutex`, since it may call the event counters, which lock
    // it themselves. It runs before the deadline check, so it is tried at least once.
    if (test(_session->Read())) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // The events wake it; states without an event (the connection's) are looked at anyway.
    std::unique_lock lock(_mutex);
    _woken.wait_for(lock, 20ms);
  }
}

Model::Board HeadlessPlayer::Board() const {
  const Snapshot state = _session->Read();
  Model::Board board(state.match ? state.match->BoardSize() : 1);
  for (const SharedModel::MatchMovement& line : state.lines) {
    // The segment is looked up with its smaller dot first, whichever end the line was drawn from.
    const int a = std::min(line.StartPoint(), line.EndPoint());
    const int b = std::max(line.StartPoint(), line.EndPoint());
    board.DrawSegment(board.Segments().At(a, b), line.Player());
  }
  return board;
}

bool HeadlessPlayer::PlayFirstFreeLine() {
  const Snapshot state = _session->Read();
  if (!state.InMatch() || state.nextPlayer != state.myPlayer || state.moveInFlight) return false;
  const Model::Board board = Board();
  const int n = board.Size();
  for (int dot = 0; dot < n * n; ++dot) {
    for (int other : {dot + 1, dot + n}) {
      // Dots are numbered row by row. With n = 4, dot 3 has no right neighbour, as 4 % 4 is 0, but
      // it does have 7 below; dot 12 has 13 to its right but nothing below, as 16 is not less than
      // 16.
      const bool adjacent = other == dot + n ? other < n * n : other % n != 0;
      if (!adjacent || !board.TruthTable().IsTrue(dot, other)) continue;
      // True means only that the line was sent; callers wait for it to appear in the session's
      // lines.
      _session->Move(dot, other);
      return true;
    }
  }
  return false;
}

}  // namespace Corvanta::Tessellon::Testing
