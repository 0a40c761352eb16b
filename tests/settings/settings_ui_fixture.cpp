/*
 * Gives each test a headless application of its own and a settings panel to drive as a player
 * would. SetUp makes the folder and the application; OpenScene then writes the stored settings,
 * builds scene 0 and runs a frame. The other panel helpers look the panel up by path in the
 * current scene, so they need OpenScene first. Results are read from three places: interface texts
 * in the scene, clip names recorded by the backend, and the preferences file on disk.
 */
#include "settings_ui_fixture.h"

#include <gmock/gmock.h>

#include <fstream>

#include "audio/sound_manager.h"
#include "i18n/i18n_manager.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/event_bus.h"
#include "platform/image.h"
#include "platform/interface_text.h"
#include "platform/toggle.h"
#include "settings/settings_keys.h"
#include "settings/settings_manager.h"
#include "settings/stored_boolean.h"

namespace Corvanta::Tessellon::Testing {

namespace fs = std::filesystem;
using Platform::SceneObject;

namespace {

// Has to match the object names used in OpenScene ("Canvas") and BuildPanel ("SettingsPanel"),
// since PanelObject finds the panel by this path alone.
constexpr const char* kPanelPath = "/Canvas/SettingsPanel";

// The samples are silent; the name is what counts, because Clicks recognises a button sound by the
// clip name "button".
Platform::AudioClipPtr Clip(const std::string& name) {
  auto clip = std::make_shared<Platform::AudioClip>();
  clip->name = name;
  clip->samples.assign(4410, 0.0f);
  return clip;
}

// One opaque white pixel, four bytes for 1 x 1. The flags all share these pixels, so a test can
// tell them apart only by name or by pointer.
Platform::PicturePtr Flag(const std::string& name) {
  auto picture = std::make_shared<Platform::Picture>();
  picture->name = name;
  picture->width = picture->height = 1;
  picture->rgba = {255, 255, 255, 255};
  return picture;
}

// Starts with "unset", so a label that nobody has written to shows up in a test instead of passing
// as an empty text. Returns the object, not the text component.
SceneObject& Text(SceneObject& parent, const std::string& name) {
  SceneObject& object = parent.CreateChild(name);
  object.Add<Platform::InterfaceText>().SetText("unset");
  return object;
}

void BuildPanel(SceneObject& canvas) {
  SceneObject& panel = canvas.CreateChild("SettingsPanel");
  SceneObject& table = panel.CreateChild("Table");
  SceneObject& content = table.CreateChild("Content");
  SceneObject& footer = table.CreateChild("Footer");
  content.CreateChild("tgl_music").Add<Platform::Toggle>();
  content.CreateChild("tgl_sound_effects").Add<Platform::Toggle>();
  for (const char* label : {"txt_language_text", "txt_music_text", "txt_sound_text",
                            "txt_ai_level_text", "txt_ai_time_text", "txt_board_size_text"})
    Text(content, label);
  SceneObject& display = table.CreateChild("Display");
  for (const char* toggle : {"tgl_dark_theme", "tgl_color_blind", "tgl_reduced_motion"})
    display.CreateChild(toggle).Add<Platform::Toggle>();
  for (const char* label :
       {"txt_dark_theme_text", "txt_color_blind_text", "txt_reduced_motion_text"})
    Text(display, label);
  SceneObject& tabs = table.CreateChild("Tabs");
  for (const char* tab : {"GameTab", "DisplayTab"}) {
    SceneObject& button = tabs.CreateChild(tab);
    button.Add<Platform::Image>();
    Text(button, "Text");
  }
  // The footer objects get a text but no Button component, so a test goes through the controller's
  // methods instead, as CancelAndClose does with CancelButton.
  Text(footer.CreateChild("btn_save"), "Text");
  Text(footer.CreateChild("btn_cancel"), "Text");

  // The values go to Item1, Item2 and Item3 in order: pressing item 2 of the board size picker
  // selects 5.
  BuildPicker<LanguageComboBox>(content, "combo_box_language", {0, 1, 2});
  BuildPicker<BoardSizeComboBox>(content, "combo_box_board_size", {4, 5, 6});
  BuildPicker<AiTimeComboBox>(content, "combo_box_ai_time", {1, 5, 10});
  BuildPicker<AiLevelComboBox>(content, "combo_box_ai_level", {2, 10, 20});

  // Added after the toggles, labels and pickers, so whatever the controller looks up below the
  // panel already exists.
  auto& controller = panel.Add<SettingsPanelController>();
  // The hide tween deactivates the panel when it ends, as the scenes' panels do.
  const Platform::Ref<SettingsPanelController> ref(&controller);
  panel.Get<Platform::Animator>().SetTween(PanelController::kIsShown, false, {0.25f, [ref] {
                                                                                if (ref)
                                                                                  ref->Disable();
                                                                              }});
}

}  // namespace

template <class T>
T& BuildPicker(SceneObject& parent, const std::string& name, const std::vector<int>& itemValues) {
  // The component sits on the inner "ComboBox" object, not on the named one, so paths such as
  // ComboBox::kInputTextPath start from there.
  SceneObject& picker = parent.CreateChild(name).CreateChild("ComboBox");
  SceneObject& field = picker.CreateChild("InputField");
  Text(field, "Text");
  field.CreateChild("Image").Add<Platform::Image>();
  SceneObject& items = picker.CreateChild("ItemsPanel");
  SceneObject& layout = items.CreateChild("ScrollRect").CreateChild("VerticalLayout");
  T& component = picker.Add<T>();
  const Platform::Ref<T> ref(&component);
  for (size_t i = 0; i < itemValues.size(); ++i) {
    SceneObject& item = layout.CreateChild("Item" + std::to_string(i + 1));
    Text(item, "Text");
    const int value = itemValues[i];
    // The value is captured by copy because the listener runs long after the loop has ended.
    item.Add<Platform::Button>().AddClickListener([ref, value] {
      if (ref) ref->OnSelect(value);
    });
  }
  items.SetActive(false);
  return component;
}

// The template's body is in this source file, so other test files can link only against the types
// instantiated here. A new picker type used elsewhere needs its own line.
template LanguageComboBox& BuildPicker<LanguageComboBox>(SceneObject&, const std::string&,
                                                         const std::vector<int>&);
template BoardSizeComboBox& BuildPicker<BoardSizeComboBox>(SceneObject&, const std::string&,
                                                           const std::vector<int>&);
template AiTimeComboBox& BuildPicker<AiTimeComboBox>(SceneObject&, const std::string&,
                                                     const std::vector<int>&);
template AiLevelComboBox& BuildPicker<AiLevelComboBox>(SceneObject&, const std::string&,
                                                       const std::vector<int>&);

void SettingsUiFixture::SetUp() {
  // The bus is shared by the whole process, so listeners left by an earlier test would otherwise
  // hear this one's events.
  Platform::EventBus::Instance().Clear();
  std::string name = testing::UnitTest::GetInstance()->current_test_info()->test_suite_name();
  name += std::string(".") + testing::UnitTest::GetInstance()->current_test_info()->name();
  // Parameterised tests have slashes in their names, which would turn into nested folders:
  // "Sizes/Picker.Opens/0" becomes "Sizes_Picker.Opens_0".
  for (char& c : name)
    if (c == '/') c = '_';
  _dir = fs::temp_directory_path() / ("tessellon_settings_ui_" + name);
  // A run that ended before TearDown may have left its folder, and its old preferences would leak
  // into this test.
  fs::remove_all(_dir);
  fs::create_directories(_dir);
  Platform::ApplicationOptions options;
  options.preferencesDirectory = _dir;
  _app = std::make_unique<Platform::Application>(_backend, options);
  _englishFlag = Flag("english");
  _spanishFlag = Flag("spanish");
  _frenchFlag = Flag("french");
  _app->Resources().RegisterPicture(LanguageComboBox::kEnglishSpritePath, _englishFlag);
  _app->Resources().RegisterPicture(LanguageComboBox::kSpanishSpritePath, _spanishFlag);
  _app->Resources().RegisterPicture(LanguageComboBox::kFrenchSpritePath, _frenchFlag);
}

void SettingsUiFixture::TearDown() {
  // The core logs an error raised by a component instead of passing it on: none is expected.
  EXPECT_THAT(_app->Log().Lines(Platform::LogLevel::Error), testing::IsEmpty());
  // The application goes first, so nothing it does while shutting down can leave listeners or
  // files behind the two cleanups below.
  _app.reset();
  Platform::EventBus::Instance().Clear();
  fs::remove_all(_dir);
}

void SettingsUiFixture::OpenScene(const StoredSettings& stored, Managers managers,
                                  bool closedAtStart) {
  // Written before the scene is opened, so the managers find these values when they are created.
  Platform::Preferences& prefs = _app->Prefs();
  // The condition tests presence, not truth: a stored false still writes the key. Booleans are
  // kept as text, the other settings as integers.
  if (stored.music)
    prefs.SetString(SettingsKeys::kMusicEnabled, FormatStoredBoolean(*stored.music));
  if (stored.effects)
    prefs.SetString(SettingsKeys::kSoundEffectsEnabled, FormatStoredBoolean(*stored.effects));
  if (stored.boardSize) prefs.SetInt(SettingsKeys::kSelectedBoardSize, *stored.boardSize);
  if (stored.aiTime) prefs.SetInt(SettingsKeys::kSelectedAiTime, *stored.aiTime);
  if (stored.aiLevel) prefs.SetInt(SettingsKeys::kSelectedAiLevel, *stored.aiLevel);
  if (stored.language) prefs.SetInt(I18NManager::kCurrentLanguageKey, *stored.language);
  if (stored.darkTheme)
    prefs.SetString(SettingsKeys::kDarkTheme, FormatStoredBoolean(*stored.darkTheme));
  if (stored.colorBlind)
    prefs.SetString(SettingsKeys::kColorBlindColors, FormatStoredBoolean(*stored.colorBlind));
  if (stored.reducedMotion)
    prefs.SetString(SettingsKeys::kReducedMotion, FormatStoredBoolean(*stored.reducedMotion));

  // The builder runs only when the scene is opened, so it holds its own copy of the managers asked
  // for.
  _app->Scenes().Register(0, "MainMenuScene", [managers](Platform::Scene& scene) {
    SceneObject& holder = scene.CreateObject("Managers");
    if (managers.settingsStore) holder.Add<SettingsManager>();
    if (managers.textCatalogue) holder.Add<I18NManager>();
    auto& sound = holder.Add<SoundManager>();
    sound.SetBackgroundMusic(Clip("music"));
    sound.SetSoundEffects({Clip("move"), Clip("wrong"), Clip("end"), Clip("button"), Clip("ai")});
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.Add<Platform::Canvas>();
    BuildPanel(canvas);
  });
  _app->OpenScene(0);
  if (closedAtStart) PanelObject().SetActive(false);
  _app->RunFrame();
  // Drops whatever played while the scene started, so Clicks counts from zero.
  ForgetSounds();
}

SceneObject& SettingsUiFixture::PanelObject() {
  return _app->CurrentScene().Get(kPanelPath);
}

SettingsPanelController& SettingsUiFixture::Panel() {
  return PanelObject().Get<SettingsPanelController>();
}

void SettingsUiFixture::Open() {
  Panel().ShowPanel();
  _app->RunFrame();
}

void SettingsUiFixture::RunUntilClosed() {
  // An already inactive panel returns at once, without running a frame.
  for (int frame = 0; PanelObject().ActiveSelf(); ++frame) {
    // Stops a panel that never closes from hanging the run. The assertion leaves only this
    // function, so the calling test carries on after the failure.
    ASSERT_LT(frame, 120) << "the panel did not close";
    _app->RunFrame();
  }
}

void SettingsUiFixture::CancelAndClose() {
  Panel().CancelButton();
  RunUntilClosed();
}

// The path is relative to the panel, for example "Table/Footer/btn_save/Text".
std::string SettingsUiFixture::TextBelowPanel(const std::string& path) {
  return PanelObject().Get(path).Get<Platform::InterfaceText>().Text();
}

std::string SettingsUiFixture::FieldText(const ComboBox& picker) {
  return picker.Object().Get(ComboBox::kInputTextPath).Get<Platform::InterfaceText>().Text();
}

std::vector<std::string> SettingsUiFixture::ItemTexts(const ComboBox& picker) {
  std::vector<std::string> texts;
  for (const char* path : ComboBox::kItemTextPaths)
    texts.push_back(picker.Object().Get(path).Get<Platform::InterfaceText>().Text());
  return texts;
}

// Clicks the item's button rather than calling OnSelect, so the listener added in BuildPicker is
// exercised too. Items count from 1, like the object names.
void SettingsUiFixture::PressItem(const ComboBox& picker, int item) {
  picker.Object()
      .Get("ItemsPanel/ScrollRect/VerticalLayout/Item" + std::to_string(item))
      .Get<Platform::Button>()
      .Click();
}

int SettingsUiFixture::Clicks() {
  int clicks = 0;
  for (const std::string& clip : _backend.RecordedAudio().PlayedClipNames())
    if (clip == "button") ++clicks;
  return clicks;
}

// Clears the whole record, music and other effects included, not just the clicks.
void SettingsUiFixture::ForgetSounds() {
  _backend.RecordedAudio().ClearRecord();
}

// A missing music source counts as not playing, but the sound manager itself must exist, so the
// scene has to be open.
bool SettingsUiFixture::MusicPlaying() {
  Platform::AudioSource* music = SoundManager::Instance()->BackgroundMusicSource();
  return music != nullptr && music->IsPlaying();
}

// Reads the disk, not the preferences in memory, so a value set but not yet flushed does not
// appear. Malformed content makes the parser throw, which fails the test.
nlohmann::json SettingsUiFixture::StoredFile() {
  std::ifstream in(_dir / Platform::Preferences::kFileName);
  if (!in) return nlohmann::json::object();
  return nlohmann::json::parse(in);
}

}  // namespace Corvanta::Tessellon::Testing
