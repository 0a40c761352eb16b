#pragma once
// Timed sequences as C++20 coroutines. A sequence is a member function returning Sequence:
//
//   Sequence LoadLevel(int level) {
//     co_await WaitSeconds(0.3f);
//     App().LoadScene(level);
//     co_await WaitFrame();
//   }
//   ... StartSequence(LoadLevel(2));
//
// A wait resumes in the first frame whose clock time has reached the wait's end (and never in
// the frame that started it); WaitFrame resumes in the next frame. Take arguments by value:
// a sequence outlives the call that made it. A lambda coroutine must not capture by reference.
#include <coroutine>
#include <exception>
#include <utility>

#include "platform/frame_clock.h"

namespace Platform {

class Sequence {
 public:
  struct promise_type {
    const FrameClock* clock = nullptr;  // set when the sequence is started
    double resumeAt = 0;                // clock time the current wait ends
    uint64_t resumeFrame = 0;           // first frame the current wait may resume in
    std::exception_ptr error;

    Sequence get_return_object() {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence(Sequence&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      if (_handle) _handle.destroy();
      _handle = std::exchange(other._handle, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() {
    if (_handle) _handle.destroy();
  }

  // Hands the coroutine over to its runner (the owning component).
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Sequence(Handle h) : _handle(h) {}
  Handle _handle;
};

// co_await WaitSeconds(s): resume in the first frame at or after now + s (at least one frame).
struct WaitSeconds {
  float seconds;
  explicit WaitSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.clock->time + seconds;
    p.resumeFrame = p.clock->frame + 1;
  }
  void await_resume() const noexcept {}
};

// co_await WaitFrame(): resume in the next frame.
struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.resumeAt = p.clock->time;
    p.resumeFrame = p.clock->frame + 1;
  }
  void await_resume() const noexcept {}
};

}  // namespace Platform
