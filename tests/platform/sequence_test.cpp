/*
 * Checks when coroutine sequences begin, resume and end, measured in frame numbers. A Stepper
 * component offers the sequences and notes each step with the current frame, and StartSequence
 * runs them up to their first wait. After that the application's frames resume them until they
 * finish, throw, or lose their active owner. Tests run one frame before starting anything, so the
 * first notes read "@1".
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/sequence.h"
#include "test_app.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Testing::TestApp;

// Writes the frame number at each step of its sequences.
class Stepper : public Component {
 public:
  std::vector<std::string> steps;

  Sequence Waits(float seconds) {
    Note("begin");
    co_await WaitSeconds(seconds);
    Note("after wait");
    co_await WaitFrame();
    Note("after frame");
  }
  Sequence Fails() {
    co_await WaitFrame();
    throw std::runtime_error("sequence broke");
  }
  Sequence DeactivatesItself() {
    Object().SetActive(false);
    Note("still running");
    co_await WaitFrame();
    // Must never be written: the object is inactive by the time the wait above would resume.
    Note("never");
  }

 private:
  void Note(const char* what) {
    steps.push_back(std::string(what) + " @" + std::to_string(App().Clock().frame));
  }
};

struct TimingCase {
  double step;
  float seconds;
  uint64_t resumeFrame;  // the first frame whose clock time reaches start + seconds
};

class SequenceTimingTest : public ::testing::TestWithParam<TimingCase> {};

// Started in frame 1 (clock time 1 step): resumes in the first frame at or after its end.
TEST_P(SequenceTimingTest, AWaitResumesInTheFirstFrameAfterItsTimeHasPassed) {
  TestApp t;
  t.backend.SetFrameStep(GetParam().step);
  auto& stepper = t.scene().CreateObject("S").Add<Stepper>();
  t.app.RunFrame();
  stepper.StartSequence(stepper.Waits(GetParam().seconds));
  // The count of 200 frames only stops a sequence that never ends; the longest case needs 20.
  for (int i = 0; i < 200 && stepper.RunningSequenceCount() > 0; ++i) t.app.RunFrame();
  uint64_t f = GetParam().resumeFrame;
  EXPECT_THAT(stepper.steps, ElementsAre("begin @1", "after wait @" + std::to_string(f),
                                         "after frame @" + std::to_string(f + 1)));
}

// With a step of 0.1, a wait of 0.5 begun at 0.1 ends at 0.6, which is frame 6; 0.55 ends at 0.65,
// so frame 7. In the first case 0.3f lies slightly above 0.3, and a comparison without tolerance
// would slip to frame 20.
INSTANTIATE_TEST_SUITE_P(
    Steps, SequenceTimingTest,
    ::testing::Values(TimingCase{1.0 / 60, 0.3f, 19},  // 18 steps of 1/60 s, rounding absorbed
                      TimingCase{0.1, 0.5f, 6}, TimingCase{0.1, 0.55f, 7},
                      TimingCase{0.25, 0.1f, 2},   // shorter than a frame: the next one
                      TimingCase{0.1, 0.0f, 2}));  // zero still waits for the next frame

TEST(SequenceTest, EndsWithItsOwnerDestroyedOrDeactivated) {
  TestApp t;
  auto& a = t.scene().CreateObject("A");
  auto& stepper = a.Add<Stepper>();
  t.app.RunFrame();
  stepper.StartSequence(stepper.Waits(10));
  a.SetActive(false);
  EXPECT_EQ(stepper.RunningSequenceCount(), 0u);
  a.SetActive(true);
  stepper.StartSequence(stepper.Waits(0));
  // Both sequences began in frame 1, as no frame ran between them. Reactivating the object does
  // not revive the first one.
  EXPECT_THAT(stepper.steps, ElementsAre("begin @1", "begin @1"));
  Ref<Stepper> handle = &stepper;
  a.Destroy();
  EXPECT_EQ(stepper.RunningSequenceCount(), 0u);  // ended at once, not only at the frame's end
  t.app.RunFrames(2);
  EXPECT_EQ(handle, nullptr);
}

TEST(SequenceTest, ASequenceThatDeactivatesItsObjectEndsAtItsNextWait) {
  TestApp t;
  auto& stepper = t.scene().CreateObject("A").Add<Stepper>();
  t.app.RunFrame();
  stepper.StartSequence(stepper.DeactivatesItself());
  // Runs more frames than the wait needs, so a late resume would show up in the steps.
  t.app.RunFrames(3);
  EXPECT_THAT(stepper.steps, ElementsAre("still running @1"));
  EXPECT_EQ(stepper.RunningSequenceCount(), 0u);
}

TEST(SequenceTest, AnErrorEndsTheSequenceAndIsLogged) {
  TestApp t;
  auto& stepper = t.scene().CreateObject("A").Add<Stepper>();
  t.app.RunFrame();
  // The error is thrown after a wait, so it surfaces while a frame resumes the sequence and not in
  // this call.
  stepper.StartSequence(stepper.Fails());
  t.app.RunFrames(2);
  EXPECT_EQ(stepper.RunningSequenceCount(), 0u);
  auto errors = t.app.Log().Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("sequence broke"));
}

TEST(SequenceTest, StartingOnAnInactiveObjectIsRefused) {
  TestApp t;
  auto& a = t.scene().CreateObject("A");
  auto& stepper = a.Add<Stepper>();
  a.SetActive(false);
  EXPECT_THROW(stepper.StartSequence(stepper.Waits(1)), std::logic_error);
  // Calling Waits only creates the sequence. Its body had not begun when the start was refused, or
  // "begin" would be here.
  EXPECT_TRUE(stepper.steps.empty());
}

}  // namespace
}  // namespace Platform
