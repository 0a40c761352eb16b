/*
 * Checks the catalogue of interface texts through its whole life: how it picks a language from the
 * stored preference or the device, how a change is stored and announced, how one instance survives
 * scene changes, and how translated texts reach scene objects. CatalogueFixture gives each of its
 * tests a temporary preferences folder and a listener on the shared event bus; a test calls Start
 * before it creates a catalogue. The table tests instead share one application for the whole
 * suite. TranslateFixture adds a small scene whose texts begin as "unchanged", so that a stray
 * write shows.
 */
#include "i18n/i18n_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/game_event.h"
#include "i18n/text_table.h"
#include "platform/application.h"
#include "platform/event_bus.h"
#include "platform/headless/headless_backend.h"
#include "platform/interface_text.h"
#include "platform/listener.h"
#include "platform/preferences.h"
#include "platform/scene_object.h"

namespace Corvanta::Tessellon {
namespace {

namespace fs = std::filesystem;
using Platform::SystemLanguages::English;
using Platform::SystemLanguages::French;
using Platform::SystemLanguages::German;
using Platform::SystemLanguages::Spanish;

constexpr const char* kKey = I18NManager::kCurrentLanguageKey;

// Hears "LANGUANGE_CHANGED" and notes what a listener reaching the catalogue would find.
struct LanguageListener {
  struct Heard {
    bool instanceFound;
    LanguageCode language;  // of the instance, when found
  };
  std::vector<Heard> heard;

  void OnLanguageChanged() {
    I18NManager* catalogue = I18NManager::Instance();
    // The 0 is a filler for the case without an instance; instanceFound has to be looked at before
    // the language means anything.
    heard.push_back({catalogue != nullptr, catalogue ? catalogue->CurrentLanguage() : 0});
  }
};

// A headless application over a preferences folder of its own, which outlives restarts.
class CatalogueFixture : public testing::Test {
 protected:
  void SetUp() override {
    // The bus is a single object shared by the tests of the process, so listeners left by an
    // earlier test are dropped before this one adds its own.
    Platform::EventBus::Instance().Clear();
    std::string pattern = (fs::temp_directory_path() / "ts_i18n_XXXXXX").string();
    // mkdtemp replaces the six X characters in place with a unique ending, which is why the
    // pattern is a writable string and is read back only after the call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _directory = pattern;
    Platform::EventBus::Instance().AddListener(
        GameEvent::LANGUANGE_CHANGED,
        Platform::Listener::Of(&_listener, &LanguageListener::OnLanguageChanged));
  }
  void TearDown() override {
    // The application goes first, while its folder still exists. The bus is cleared next, because
    // it holds a pointer to _listener, which dies with the fixture.
    _app.reset();
    Platform::EventBus::Instance().Clear();
    fs::remove_all(_directory);
  }

  // Starts (or restarts) the application on a device of `device` language.
  Platform::Application& Start(Platform::SystemLanguage device) {
    // The old application is destroyed before the new one is built, so two of them never share the
    // backend and the preferences folder. The device language is set before construction, and so
    // is in place when the catalogue chooses.
    _app.reset();
    _backend.SetDeviceLanguage(device);
    Platform::ApplicationOptions options;
    options.preferencesDirectory = _directory;
    _app = std::make_unique<Platform::Application>(_backend, options);
    return *_app;
  }
  I18NManager& CreateCatalogue() {
    return _app->CurrentScene().CreateObject("I18NManager").Add<I18NManager>();
  }
  Platform::Preferences& Prefs() { return _app->Prefs(); }
  // What a later start would read: the preferences file as last flushed.
  bool FlushedHasKey() const { return Platform::Preferences(_directory).HasKey(kKey); }

  // Declared before _app and therefore destroyed after it; the same backend is handed to each
  // application that Start builds.
  Platform::Headless::HeadlessBackend _backend;
  std::unique_ptr<Platform::Application> _app;
  fs::path _directory;
  LanguageListener _listener;
};

using CatalogueTest = CatalogueFixture;

// --- Choosing the language at creation ----------------------------------------------------

struct StartCase {
  std::string name;
  // Without a value nothing is stored beforehand, and the device's language decides.
  std::optional<int32_t> stored;  // under "CurrentLanguage" before the start
  Platform::SystemLanguage device;
  LanguageCode language;
  // Without a value the key must still be absent after the start, which is not the same as English
  // being stored.
  std::optional<int32_t> storedAfter;
  std::string saveButton;  // the text of "SaveButton" then shown
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class CatalogueStartTest : public CatalogueFixture,
                           public testing::WithParamInterface<StartCase> {};

TEST_P(CatalogueStartTest, ChoosesStoresAndAnnouncesTheLanguage) {
  const StartCase& c = GetParam();
  Start(c.device);
  // Has to come before CreateCatalogue, since the catalogue reads the stored language when it is
  // created.
  if (c.stored) Prefs().SetInt(kKey, *c.stored);

  I18NManager& catalogue = CreateCatalogue();

  EXPECT_EQ(I18NManager::Instance(), &catalogue);
  EXPECT_EQ(catalogue.CurrentLanguage(), c.language);
  EXPECT_EQ(catalogue.GetText("SaveButton"), c.saveButton);
  if (c.storedAfter) {
    // The default of -1 stands for a missing key and matches no row; the negative row stores -3 so
    // that the two cannot be confused.
    EXPECT_EQ(Prefs().GetInt(kKey, -1), *c.storedAfter);
  } else {
    EXPECT_FALSE(Prefs().HasKey(kKey));
  }
  // A language other than the starting English is announced once, before the catalogue is
  // the instance: a listener finds no catalogue then.
  const bool announced = c.language != Language::English;
  // The number in force counts, not the text shown: a stored 7 shows "Save" like English but
  // differs from it, so one announcement is expected. A German device ends on English itself and
  // expects none.
  ASSERT_EQ(_listener.heard.size(), announced ? 1u : 0u);
  if (announced) {
    EXPECT_FALSE(_listener.heard[0].instanceFound);
  }
}

// In these rows 10 is English, 14 French and 34 Spanish. A stored number wins over the device and
// is kept even when it names none of the three. A device language without texts falls back to
// English and stores nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueStartTest,
    testing::Values(StartCase{"SpanishDevice", std::nullopt, Spanish, 34, 34, "Guardar"},
                    StartCase{"FrenchDevice", std::nullopt, French, 14, 14, "Enregistrer"},
                    StartCase{"EnglishDevice", std::nullopt, English, 10, std::nullopt, "Save"},
                    StartCase{"GermanDevice", std::nullopt, German, 10, std::nullopt, "Save"},
                    StartCase{"UnknownDeviceNumber", std::nullopt, 12345, 10, std::nullopt, "Save"},
                    StartCase{"StoredFrenchWinsOverSpanishDevice", 14, Spanish, 14, 14,
                              "Enregistrer"},
                    StartCase{"StoredSpanishOnEnglishDevice", 34, English, 34, 34, "Guardar"},
                    StartCase{"StoredEnglishOnSpanishDevice", 10, Spanish, 10, 10, "Save"},
                    StartCase{"StoredOtherValueKeptShowsEnglish", 7, Spanish, 7, 7, "Save"},
                    StartCase{"StoredNegativeValueKeptShowsEnglish", -3, French, -3, -3, "Save"}),
    [](const auto& tc) { return tc.param.name; });

TEST_F(CatalogueTest, EnglishDeviceKeepsFollowingTheDeviceAtTheNextStart) {
  Start(English);
  CreateCatalogue();
  // Flushed on purpose: without it the key would be missing from the file whether or not the
  // catalogue had set it, and the next check would prove nothing.
  Prefs().Flush();
  EXPECT_FALSE(FlushedHasKey());

  // Same folder, other device: because English was not stored at the first start, the catalogue
  // now follows the device to Spanish.
  Start(Spanish);
  EXPECT_EQ(CreateCatalogue().CurrentLanguage(), Language::Spanish);
}

// The text "34" would mean Spanish if it were converted to a number. The French device decides
// instead, so a value of the wrong type is treated like a missing one.
TEST_F(CatalogueTest, StoredTextInsteadOfNumberCountsAsNoLanguageStored) {
  Start(French);
  Prefs().SetString(kKey, "34");
  EXPECT_EQ(CreateCatalogue().CurrentLanguage(), Language::French);
}

// --- Changing the language ---------------------------------------------------------------

TEST_F(CatalogueTest, NewLanguageIsStoredUnflushedAndAnnouncedAfterItIsInForce) {
  Start(English);
  I18NManager& catalogue = CreateCatalogue();

  catalogue.SetCurrentLanguage(Language::Spanish);

  EXPECT_EQ(catalogue.CurrentLanguage(), Language::Spanish);
  EXPECT_EQ(catalogue.GetText("CancelButton"), "Cancelar");
  EXPECT_EQ(Prefs().GetInt(kKey, -1), Language::Spanish);
  EXPECT_FALSE(FlushedHasKey());  // the settings store's Save flushes it
  ASSERT_EQ(_listener.heard.size(), 1u);
  // The opposite of the announcement at creation: here the catalogue is already the instance, and
  // the listener reads the new language from it.
  EXPECT_TRUE(_listener.heard[0].instanceFound);
  EXPECT_EQ(_listener.heard[0].language, Language::Spanish);

  // English chosen by a call is stored, unlike English reached by default at creation, so a later
  // start no longer follows the device.
  catalogue.SetCurrentLanguage(Language::English);
  EXPECT_EQ(Prefs().GetInt(kKey, -1), Language::English);
  EXPECT_EQ(_listener.heard.size(), 2u);
}

TEST_F(CatalogueTest, SettingThePresentLanguageDoesNothing) {
  for (Platform::SystemLanguage device : {English, French}) {
    Start(device);
    I18NManager& catalogue = CreateCatalogue();
    // On a French device the creation itself stores the key and announces the language. Both
    // traces are wiped here, so that whatever appears afterwards comes from the call under test.
    Prefs().DeleteKey(kKey);
    _listener.heard.clear();

    catalogue.SetCurrentLanguage(catalogue.CurrentLanguage());

    EXPECT_FALSE(Prefs().HasKey(kKey)) << device;
    EXPECT_TRUE(_listener.heard.empty()) << device;
  }
}

TEST_F(CatalogueTest, ChangeWithoutListenersRaisesNothing) {
  Start(English);
  I18NManager& catalogue = CreateCatalogue();
  // Removes the fixture's own listener, which SetUp had added, so that the event is raised with
  // nobody to hear it.
  Platform::EventBus::Instance().Clear();
  EXPECT_NO_THROW(catalogue.SetCurrentLanguage(Language::French));
  EXPECT_EQ(catalogue.CurrentLanguage(), Language::French);
}

// --- The single instance -------------------------------------------------------------------

TEST_F(CatalogueTest, FirstCatalogueSurvivesSceneChangesAndLaterCopiesRemoveThemselves) {
  Platform::Application& app = Start(English);
  for (int index : {0, 1}) {
    // Both scenes build a catalogue of their own, as a scene file would, so each load brings a
    // second one beside the survivor.
    app.Scenes().Register(index, "Scene" + std::to_string(index), [](Platform::Scene& scene) {
      scene.CreateObject("I18NManager").Add<I18NManager>();
      scene.CreateObject("Canvas");
    });
  }
  app.OpenScene(0);
  I18NManager* first = I18NManager::Instance();
  ASSERT_NE(first, nullptr);
  Platform::SceneObject* firstObject = &first->Object();

  // The copy must not choose a language again: a Spanish device would show if it did.
  _backend.SetDeviceLanguage(Spanish);
  // Goes to the other scene and then back to the first, the case where the scene that made the
  // surviving catalogue makes another.
  for (int index : {1, 0}) {
    app.LoadScene(index);
    app.RunFrames(2);

    EXPECT_EQ(I18NManager::Instance(), first);
    // The copy bears the same name, so the address is compared: the path must lead to the first
    // object and not to a newcomer.
    EXPECT_EQ(app.CurrentScene().Find("/I18NManager"), firstObject);
    int catalogues = 0;
    for (const auto& root : app.CurrentScene().Roots())
      if (!root->IsDestroyed() && root->Find<I18NManager>()) ++catalogues;
    EXPECT_EQ(catalogues, 1) << "after loading scene " << index;
  }
  // Had a copy chosen again, the Spanish device would have left a stored key and an announcement
  // behind. With English throughout, neither may exist.
  EXPECT_EQ(first->CurrentLanguage(), Language::English);
  EXPECT_FALSE(Prefs().HasKey(kKey));
  EXPECT_TRUE(_listener.heard.empty());
}

TEST_F(CatalogueTest, InstanceIsNoneOnceTheCatalogueIsDestroyed) {
  Platform::Application& app = Start(English);
  EXPECT_EQ(I18NManager::Instance(), nullptr);
  CreateCatalogue().Object().Destroy();
  // The instance is looked up after a frame has run and not straight after Destroy, so the test
  // does not ask for it to be cleared at once.
  app.RunFrame();
  EXPECT_EQ(I18NManager::Instance(), nullptr);
}

// A screen that shows an empty text because its key is missing names the key, once.
TEST_F(CatalogueTest, AMissingKeyIsReportedOnceAsAWarning) {
  Platform::Application& app = Start(English);
  I18NManager& catalogue = CreateCatalogue();
  EXPECT_EQ(catalogue.GetText("NoSuchKey"), "");
  // The same key is asked for twice while ElementsAre below accepts exactly one line, so a warning
  // for each request would fail. The key that is found must add no line either.
  EXPECT_EQ(catalogue.GetText("NoSuchKey"), "");
  EXPECT_EQ(catalogue.GetText("SaveButton"), "Save");
  EXPECT_THAT(app.Log().Lines(Platform::LogLevel::Warning),
              testing::ElementsAre("No text for the key \"NoSuchKey\"."));
}

// --- Texts by language -----------------------------------------------------------------------

struct TextCase {
  std::string name;
  LanguageCode language;
  std::string key;
  std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class CatalogueTextTest : public CatalogueFixture, public testing::WithParamInterface<TextCase> {};

TEST_P(CatalogueTextTest, GetTextUsesTheMapOfTheLanguageInForce) {
  const TextCase& c = GetParam();
  Start(English);
  I18NManager& catalogue = CreateCatalogue();
  catalogue.SetCurrentLanguage(c.language);
  EXPECT_EQ(catalogue.GetText(c.key), c.expected);
}

// Numbers other than 14 and 34 read the English texts, even kNoLanguageStored when it is set as a
// language. A key without a text gives an empty string in each language, and "savebutton" does not
// match "SaveButton".
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueTextTest,
    testing::Values(
        TextCase{"English", 10, "SaveButton", "Save"},
        TextCase{"Spanish", 34, "SaveButton", "Guardar"},
        TextCase{"French", 14, "SaveButton", "Enregistrer"},
        TextCase{"OtherValueIsEnglish", 7, "SaveButton", "Save"},
        TextCase{"SmallestValueIsEnglish", I18NManager::kNoLanguageStored, "SaveButton", "Save"},
        TextCase{"UnknownKeyEnglish", 10, "NoSuchKey", ""},
        TextCase{"UnknownKeySpanish", 34, "NoSuchKey", ""},
        TextCase{"UnknownKeyFrench", 14, "NoSuchKey", ""},
        TextCase{"KeysAreCaseSensitive", 10, "savebutton", ""}, TextCase{"EmptyKey", 34, "", ""},
        TextCase{"TextKeyNamedLikeAnEvent", 14, GameEvent::GAME_OVER, "Partie terminée"}),
    [](const auto& tc) { return tc.param.name; });

// Every text of the table, in the three languages, as the catalogue returns it.
class CatalogueTableTest : public testing::TestWithParam<TextEntry> {
 protected:
  // Built once for the suite, because the table gives one test per key and the application need
  // not be rebuilt for each. The preferences stay in memory, so no folder has to be made or
  // removed.
  static void SetUpTestSuite() {
    Platform::EventBus::Instance().Clear();
    _backend = std::make_unique<Platform::Headless::HeadlessBackend>();
    Platform::ApplicationOptions options;
    options.inMemoryPreferences = true;
    _app = std::make_unique<Platform::Application>(*_backend, options);
    _catalogue = &_app->CurrentScene().CreateObject("I18NManager").Add<I18NManager>();
  }
  static void TearDownTestSuite() {
    // The application was built on the backend and so is destroyed before it. _catalogue points
    // into the application's scene and must not be used from here on.
    _app.reset();
    _backend.reset();
    Platform::EventBus::Instance().Clear();
  }
  static inline std::unique_ptr<Platform::Headless::HeadlessBackend> _backend;
  static inline std::unique_ptr<Platform::Application> _app;
  static inline I18NManager* _catalogue = nullptr;
};

TEST_P(CatalogueTableTest, GivesTheTextInEachLanguage) {
  const TextEntry& expected = GetParam();
  // The catalogue is shared and the previous test leaves it in French, so each language is set
  // explicitly and the result does not depend on the order of the tests.
  _catalogue->SetCurrentLanguage(Language::English);
  EXPECT_EQ(_catalogue->GetText(expected.key), expected.english);
  _catalogue->SetCurrentLanguage(Language::Spanish);
  EXPECT_EQ(_catalogue->GetText(expected.key), expected.spanish);
  _catalogue->SetCurrentLanguage(Language::French);
  EXPECT_EQ(_catalogue->GetText(expected.key), expected.french);
}

// The key serves as the test's name. googletest takes only letters, digits and underscores there
// and refuses duplicates, so a key outside those limits stops the suite from being set up.
INSTANTIATE_TEST_SUITE_P(All, CatalogueTableTest, testing::ValuesIn(TextTable()),
                         [](const auto& tc) { return std::string(tc.param.key); });

// --- Writing texts into the scene ----------------------------------------------------------

// Canvas/Title and Canvas/Hidden (inactive) carry an interface text, Canvas/Plain carries none;
// the catalogue's own object has a child Label with an interface text.
class TranslateFixture : public CatalogueFixture {
 protected:
  void SetUp() override {
    // The base creates the folder that Start passes to the application, so it has to run first.
    CatalogueFixture::SetUp();
    Platform::Application& app = Start(English);
    Platform::Scene& scene = app.CurrentScene();
    _catalogue = &CreateCatalogue();
    _canvas = &scene.CreateObject("Canvas");
    _title = &AddText(*_canvas, "Title");
    _hidden = &AddText(*_canvas, "Hidden");
    _hidden->Object().SetActive(false);
    scene.CreateObject("Plain", _canvas);
    // Sits below the catalogue's own object, where a relative path is looked up when no parent is
    // given.
    _label = &AddText(_catalogue->Object(), "Label");
  }
  static Platform::InterfaceText& AddText(Platform::SceneObject& parent, std::string name) {
    auto& text = parent.CreateChild(std::move(name)).Add<Platform::InterfaceText>();
    text.SetText("unchanged");
    return text;
  }
  // Null for a name other than these three; ExpectOnlyChanged uses the result unchecked, so a text
  // added to its list needs a line here too.
  Platform::InterfaceText* Target(const std::string& which) const {
    if (which == "Title") return _title;
    if (which == "Hidden") return _hidden;
    if (which == "Label") return _label;
    return nullptr;
  }
  // Every text still "unchanged" but `changed` (none when empty).
  void ExpectOnlyChanged(const std::string& changed, const std::string& text) const {
    for (const char* which : {"Title", "Hidden", "Label"}) {
      EXPECT_EQ(Target(which)->Text(), which == changed ? text : "unchanged") << which;
    }
  }

  // None of these pointers owns anything: the objects belong to the application's scene and are
  // gone once TearDown resets _app.
  I18NManager* _catalogue = nullptr;
  Platform::SceneObject* _canvas = nullptr;
  Platform::InterfaceText* _title = nullptr;
  Platform::InterfaceText* _hidden = nullptr;
  Platform::InterfaceText* _label = nullptr;
};

struct PathCase {
  std::string name;
  std::string path;
  bool belowCanvas;     // the canvas as parent, else none
  std::string changed;  // which text is set; empty when the path leads to no text
};

void PrintTo(const PathCase& c, std::ostream* os) {
  *os << c.name;
}

class TranslatePathTest : public TranslateFixture, public testing::WithParamInterface<PathCase> {
 protected:
  Platform::SceneObject* Parent() const { return GetParam().belowCanvas ? _canvas : nullptr; }
};

// A leading "/" starts at the scene's root even when a parent is given. Other paths start at the
// parent, or at the catalogue's own object without one: "Title" is found below the canvas, but
// with no parent it is sought beside "Label" and leads nowhere. An inactive object is still found.
const PathCase kPathCases[] = {
    {"FromSceneRoot", "/Canvas/Title", false, "Title"},
    {"BelowParent", "Title", true, "Title"},
    {"RootPathWithParent", "/Canvas/Title", true, "Title"},
    {"BelowOwnObjectWithoutParent", "Label", false, "Label"},
    {"InactiveObject", "/Canvas/Hidden", false, "Hidden"},
    {"NoObjectAtPath", "/Canvas/Missing", false, ""},
    {"RelativePathNotBelowOwnObject", "Title", false, ""},
    {"ObjectWithoutText", "/Canvas/Plain", false, ""},
    {"EmptyPath", "", false, ""},
};

TEST_P(TranslatePathTest, WithoutListSetsTheTextOrQuietlyNothing) {
  const PathCase& c = GetParam();
  _catalogue->SetCurrentLanguage(Language::Spanish);
  if (c.belowCanvas) {
    EXPECT_NO_THROW(_catalogue->TranslateTextElement(c.path, "YesButton", Parent()));
  } else {
    // Leaves the parent out instead of passing null, so that the shorter form of the call is
    // exercised as well.
    EXPECT_NO_THROW(_catalogue->TranslateTextElement(c.path, "YesButton"));
  }
  ExpectOnlyChanged(c.changed, "Sí");
}

TEST_P(TranslatePathTest, WithListSetsTheFormattedTextOrRaises) {
  const PathCase& c = GetParam();
  _catalogue->SetCurrentLanguage(Language::French);
  // The list is what makes the call strict: the same paths that were passed over quietly without a
  // list must raise LookupError here. With {2} the French format becomes "Le joueur 2 a gagné".
  auto call = [&] { _catalogue->TranslateTextElement(c.path, "PlayerWonFormat", Parent(), {2}); };
  if (c.changed.empty()) {
    EXPECT_THROW(call(), Platform::LookupError);
  } else {
    EXPECT_NO_THROW(call());
  }
  // Also checked after an exception, when changed is empty and the three texts must still read
  // "unchanged".
  ExpectOnlyChanged(c.changed, "Le joueur 2 a gagné");
}

INSTANTIATE_TEST_SUITE_P(Cases, TranslatePathTest, testing::ValuesIn(kPathCases),
                         [](const auto& tc) { return tc.param.name; });

struct ListCase {
  std::string name;
  std::string key;
  std::vector<FormatArgument> list;
  std::string expected;  // empty: the call raises FormatError and the text stays unchanged
};

void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.name;
}

class TranslateListTest : public TranslateFixture, public testing::WithParamInterface<ListCase> {};

TEST_P(TranslateListTest, FormatsWithTheList) {
  const ListCase& c = GetParam();
  auto call = [&] { _catalogue->TranslateTextElement("/Canvas/Title", c.key, nullptr, c.list); };
  if (c.expected.empty()) {
    EXPECT_THROW(call(), FormatError);
    // The error must come before the text is written, so a failed format leaves what the screen
    // showed.
    EXPECT_EQ(_title->Text(), "unchanged");
  } else {
    call();
    EXPECT_EQ(_title->Text(), c.expected);
  }
}

// Surplus elements are ignored, so {1, 2} gives "Player 1 score:". A missing one is an error: {0}
// in "PlayerWonFormat" finds nothing in an empty list. An empty list is fine for a text without
// placeholders.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateListTest,
    testing::Values(ListCase{"BoardSizeTwice", "SettingsBoardSizeItemFormat", {6}, "6x6 Board"},
                    ListCase{"AiTime", "SettingsAiTimeItemFormat", {10}, "~10 Seconds"},
                    ListCase{"UserName", "WinnerFormat", {"Zoë"}, "Zoë won"},
                    ListCase{
                        "ExtraElementsIgnored", "PlayerScoreFormat", {1, 2}, "Player 1 score:"},
                    ListCase{"NoPlaceholderEmptyList", "GameOver", {}, "Game over"},
                    ListCase{"PlaceholderWithoutElement", "PlayerWonFormat", {}, ""}),
    [](const auto& tc) { return tc.param.name; });

TEST_F(TranslateFixture, UnknownKeyWritesTheEmptyText) {
  _catalogue->TranslateTextElement("/Canvas/Title", "NoSuchKey");
  EXPECT_EQ(_title->Text(), "");
  _label->SetText("unchanged");
  // The empty text of an unknown key passes through the formatting unharmed, since it has no
  // placeholder to fill. The target is found, so neither error is raised.
  _catalogue->TranslateTextElement("Label", "NoSuchKey", nullptr, {});
  EXPECT_EQ(_label->Text(), "");
}

TEST_F(TranslateFixture, GivenTextIsSetDirectly) {
  _catalogue->SetCurrentLanguage(Language::French);
  // Takes the text object itself, so no path is looked up, and an inactive object is written like
  // an active one.
  _catalogue->TranslateTextElement(*_hidden, "RestartButton");
  ExpectOnlyChanged("Hidden", "Redémarrer");
}

}  // namespace
}  // namespace Corvanta::Tessellon
