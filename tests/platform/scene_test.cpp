/*
 * Drives a headless application frame by frame and checks the order in which components are
 * created, started, run and destroyed, along with path lookup, scene changes and world positions.
 * Recorder components write their calls to a journal, which tests compare as a whole, so an extra
 * or missing call fails as surely as a wrong order. Calls made outside a frame take effect at
 * once, while destroying objects and loading scenes wait for the end of the frame. Tests that need
 * something to happen in the middle of a frame add a small local component whose OnFrame does it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/animator.h"
#include "platform/scene.h"
#include "test_app.h"

namespace Platform {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Testing::Recorder;
using Testing::TestApp;

// Members are destroyed in reverse order, so the application goes before the journal that its
// recorders refer to.
class SceneTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;  // first: the app's last OnDestroy calls still write to it
  TestApp t;
};

TEST_F(SceneTest, LifecycleOrderWithinABuildAndAcrossFrames) {
  t.app.Scenes().Register(0, "first", [this](Scene& s) {
    auto& a = s.CreateObject("A");
    a.Add<Recorder>(journal, "a");
    // Inside a build, creation waits for the builder: this line comes first.
    journal.push_back("built");
    auto& b = a.CreateChild("B");
    b.Add<Recorder>(journal, "b");
  });
  t.app.OpenScene(0);
  EXPECT_THAT(journal, ElementsAre("built", "a create", "b create"));
  journal.clear();
  t.app.RunFrames(2);
  // All starts come before the first frame call, and the second frame brings no further starts.
  EXPECT_THAT(journal,
              ElementsAre("a start", "b start", "a frame", "b frame", "a frame", "b frame"));
}

TEST_F(SceneTest, InactiveObjectsAreCreatedWhenFirstActiveAndGetNoFrames) {
  auto& parent = t.scene().CreateObject("P");
  parent.SetActive(false);
  auto& child = parent.CreateChild("C");
  child.Add<Recorder>(journal, "c");
  t.app.RunFrame();
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(child.ActiveSelf());
  EXPECT_FALSE(child.ActiveInHierarchy());

  parent.SetActive(true);  // outside a build: created at once
  EXPECT_THAT(journal, ElementsAre("c create"));
  t.app.RunFrame();
  parent.SetActive(false);
  t.app.RunFrame();
  parent.SetActive(true);  // created once only
  t.app.RunFrame();
  // Three frames ran after the parent was activated, but the middle one found it inactive. That
  // leaves two frame calls, with one create and one start in front of them.
  EXPECT_THAT(journal, ElementsAre("c create", "c start", "c frame", "c frame"));
}

TEST_F(SceneTest, AComponentAddedDuringAFrameStartsInTheNext) {
  // Adds a component to the very object whose components are being run. The flag limits it to one,
  // or every frame would add another.
  struct Spawner : Component {
    std::vector<std::string>* journal;
    bool done = false;
    void OnFrame() override {
      if (done) return;
      done = true;
      Object().Add<Recorder>(*journal, "late");
    }
  };
  auto& o = t.scene().CreateObject("O");
  o.Add<Spawner>().journal = &journal;
  t.app.RunFrame();
  // Creation is immediate, but the start and first frame call wait, so the newcomer never joins a
  // frame halfway.
  EXPECT_THAT(journal, ElementsAre("late create"));
  t.app.RunFrame();
  EXPECT_THAT(journal, ElementsAre("late create", "late start", "late frame"));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesGoNull) {
  struct Killer : Component {
    Ref<SceneObject> victim;
    bool aliveAfterDestroy = false;
    void OnFrame() override {
      if (!victim) return;
      victim->Destroy();
      // Records that the handle still resolves after Destroy, within the same frame; code later in
      // the frame may still hold the object.
      aliveAfterDestroy = victim.Get() != nullptr;
    }
  };
  auto& killer = t.scene().CreateObject("Killer").Add<Killer>();
  auto& victim = t.scene().CreateObject("Victim");
  victim.CreateChild("Kid").Add<Recorder>(journal, "kid");
  // Taken before the destroy, to show that handles to a child's component go null along with
  // handles to the object itself.
  Ref<Recorder> kidRecorder = victim.Get("Kid").Find<Recorder>();
  killer.victim = &victim;
  t.app.RunFrame();
  // The kid started before the killer's frame; marked, it gets no frame, only its destroy.
  EXPECT_THAT(journal, ElementsAre("kid create", "kid start", "kid destroy"));
  EXPECT_TRUE(killer.aliveAfterDestroy);
  EXPECT_EQ(killer.victim, nullptr);
  EXPECT_EQ(kidRecorder.Get(), nullptr);
  EXPECT_EQ(t.scene().Find("/Victim"), nullptr);
}

TEST_F(SceneTest, AMarkedObjectIsNotFoundAndGetsNoFurtherCalls) {
  auto& o = t.scene().CreateObject("O");
  o.Add<Recorder>(journal, "o");
  o.Destroy();
  EXPECT_EQ(t.scene().Find("O"), nullptr);
  t.app.RunFrame();
  // The object was marked before its first frame, so it never starts, yet OnDestroy is still
  // called because OnCreate was.
  EXPECT_THAT(journal, ElementsAre("o create", "o destroy"));
}

struct PathCase {
  const char* from;  // "" for the scene root
  const char* path;
  const char* expected;  // path of the object found, "" for none
};

class PathLookupTest : public SceneTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(PathLookupTest, FindsByPath) {
  auto& canvas = t.scene().CreateObject("CanvasFront");
  auto& panel = canvas.CreateChild("ExitPanel");
  panel.CreateChild("Table").CreateChild("Content").CreateChild("Text");
  panel.SetActive(false);  // inactive objects are found too
  t.scene().CreateObject("Boards").CreateChild("Board5");
  // This second root has no children, so if the last one won, the Board5 lookups would find
  // nothing.
  t.scene().CreateObject("Boards");  // a second root of the same name: the first wins

  const PathCase& c = GetParam();
  // The starting object is fetched with Get, which throws when it is absent, so a mistake in a
  // case cannot pass as "nothing found".
  SceneObject* found =
      std::string(c.from).empty() ? t.scene().Find(c.path) : t.scene().Get(c.from).Find(c.path);
  EXPECT_EQ(found ? found->Path() : "", c.expected);
}

// From the scene, a leading slash is optional. From an object, a plain path goes down through
// direct children, so "Content" misses the grandchild, while a leading slash restarts at the scene
// root. Empty segments, as in "//" or a trailing slash, match nothing.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathLookupTest,
    ::testing::Values(PathCase{"", "/CanvasFront/ExitPanel/Table/Content/Text",
                               "/CanvasFront/ExitPanel/Table/Content/Text"},
                      PathCase{"", "CanvasFront/ExitPanel", "/CanvasFront/ExitPanel"},
                      PathCase{"", "/Boards/Board5", "/Boards/Board5"},
                      PathCase{"", "/Boards/Board6", ""}, PathCase{"", "/", ""},
                      PathCase{"", "", ""}, PathCase{"", "/CanvasFront//ExitPanel", ""},
                      PathCase{"/CanvasFront/ExitPanel", "Table/Content/Text",
                               "/CanvasFront/ExitPanel/Table/Content/Text"},
                      PathCase{"/CanvasFront/ExitPanel", "Content", ""},
                      PathCase{"/CanvasFront/ExitPanel", "/Boards/Board5", "/Boards/Board5"},
                      PathCase{"/CanvasFront/ExitPanel", "Table/", ""}));

TEST_F(SceneTest, LoudLookupsNameThePathAndWhereItWasAsked) {
  auto& panel = t.scene().CreateObject("CanvasFront").CreateChild("ExitPanel");
  // Uses try and catch because the message is checked for both the path asked for and the object
  // asked; EXPECT_THROW would check only the type.
  try {
    panel.Get("Table/Footer");
    FAIL();
  } catch (const LookupError& e) {
    EXPECT_THAT(e.what(), HasSubstr("\"Table/Footer\""));
    EXPECT_THAT(e.what(), HasSubstr("\"/CanvasFront/ExitPanel\""));
  }
  EXPECT_THROW(t.scene().Get("/Nothing"), LookupError);
  EXPECT_THROW(panel.Get<Animator>(), LookupError);
  // Find and Child answer null for the same kind of miss that makes Get throw, so callers choose
  // between an optional and a mandatory lookup.
  EXPECT_EQ(panel.Find<Animator>(), nullptr);
  EXPECT_EQ(panel.Child("Missing"), nullptr);
}

struct Panel : Component {
  using Requires = Platform::Requires<Animator>;
  Animator* seen = nullptr;
  // Looks for the animator during OnCreate, so it is seen only if the required component was added
  // before this one.
  void OnCreate() override { seen = Object().Find<Animator>(); }
};

TEST_F(SceneTest, RequiredComponentsAreAddedFirst) {
  auto& o = t.scene().CreateObject("Panel");
  auto& panel = o.Add<Panel>();
  EXPECT_NE(panel.seen, nullptr);
  o.Add<Panel>();  // the animator is there already
  int animators = 0;
  for (const auto& c : o.Components()) animators += dynamic_cast<Animator*>(c.get()) != nullptr;
  EXPECT_EQ(animators, 1);
}

// The new scene also starts in the frame of its load, before that frame is drawn, so that its
// first picture is complete.
TEST_F(SceneTest, ALoadReplacesTheSceneAtTheEndOfTheFrameStartsItAndKeepsSurvivors) {
  // Asks for the load in every frame it gets, but it goes away with the menu at the end of its
  // first.
  struct Loader : Component {
    void OnFrame() override { App().LoadScene(1); }
  };
  t.app.Scenes().Register(0, "menu", [this](Scene& s) {
    auto& manager = s.CreateObject("Manager");
    manager.Add<Recorder>(journal, "manager");
    manager.CreateChild("Part");
    manager.KeepAcrossScenes();
    s.CreateObject("Menu").Add<Recorder>(journal, "menu");
  });
  t.app.Scenes().Register(
      1, "board", [this](Scene& s) { s.CreateObject("Board").Add<Recorder>(journal, "board"); });
  t.app.OpenScene(0);
  t.app.RunFrame();
  // Added after one full frame, so that creates and starts are over and the cleared journal holds
  // only the frame of the load.
  t.scene().Get("/Menu").Add<Loader>();
  journal.clear();
  t.app.RunFrame();
  // The board is created and started here but gets no frame call until the next frame. The kept
  // manager is neither destroyed nor created again.
  EXPECT_THAT(journal, ElementsAre("manager frame", "menu frame", "menu destroy", "board create",
                                   "board start"));
  EXPECT_EQ(t.scene().Index(), 1);
  EXPECT_NE(t.scene().Find("/Manager/Part"), nullptr);
  EXPECT_EQ(t.scene().Find("/Menu"), nullptr);
  journal.clear();
  t.app.RunFrame();
  EXPECT_THAT(journal, ElementsAre("manager frame", "board frame"));
}

TEST_F(SceneTest, LoadingAnUnknownSceneOrOpeningOneInsideAFrameIsRefused) {
  struct Opener : Component {
    void OnFrame() override { App().OpenScene(0); }
  };
  // Outside a frame the error goes straight to the caller, and no load is left pending.
  EXPECT_THROW(t.app.LoadScene(9), std::out_of_range);
  EXPECT_FALSE(t.app.PendingSceneLoad());
  t.app.Scenes().Register(0, "menu", [](Scene&) {});
  t.scene().CreateObject("O").Add<Opener>();
  t.app.RunFrame();
  // The refusal raised inside OnFrame ends up in the log, and the current scene stays in place, as
  // the next check shows.
  EXPECT_THAT(t.app.Log().Lines(LogLevel::Error), ElementsAre(HasSubstr("use LoadScene")));
  EXPECT_NE(t.scene().Find("/O"), nullptr);
}

TEST_F(SceneTest, AnErrorInOneComponentIsLoggedAndTheOthersStillRun) {
  struct Faulty : Component {
    void OnFrame() override { throw std::runtime_error("broken frame"); }
  };
  // Created first, so its error comes before the good component's turn in the frame.
  t.scene().CreateObject("Bad").Add<Faulty>();
  t.scene().CreateObject("Good").Add<Recorder>(journal, "good");
  t.app.RunFrame();
  EXPECT_THAT(journal, ElementsAre("good create", "good start", "good frame"));
  auto errors = t.app.Log().Lines(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], HasSubstr("broken frame"));
  EXPECT_THAT(errors[0], HasSubstr("\"/Bad\""));
}

TEST_F(SceneTest, WorldPositionFollowsParentsPositionAndScale) {
  auto& boards = t.scene().CreateObject("Boards");
  boards.SetLocalPosition({1, 2, 0});
  boards.SetLocalScale({0.5f, 0.5f, 0});
  auto& dot = boards.CreateChild("Point0");
  dot.SetLocalPosition({4, -2, 3});
  // Per axis: 1 + 4 * 0.5 = 3, 2 - 2 * 0.5 = 1, and 0 + 3 * 0 = 0.
  EXPECT_EQ(dot.Position(), (Vector3{3, 1, 0}));
  dot.SetPosition({5, 5, 0});
  // The inverse gives (5 - 1) / 0.5 = 8 and (5 - 2) / 0.5 = 6; z cannot be divided by its zero
  // scale.
  EXPECT_EQ(dot.LocalPosition(), (Vector3{8, 6, 0}));  // a zero scale axis keeps 0
}

}  // namespace
}  // namespace Platform
