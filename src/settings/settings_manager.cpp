/*
 * Reads and writes the player's settings through the application's preferences, with each getter
 * reading the store afresh. Numbers are moved to an offered value both when written and when read,
 * so callers get only values the game offers. One instance serves the application: it puts the
 * stored look in force on creation and restores the original look when destroyed. Most setters
 * only write; Save then tells the listeners and flushes.
 */
#include "settings/settings_manager.h"

#include <array>
#include <cstdlib>

#include "common/game_event.h"
#include "platform/application.h"
#include "platform/event_bus.h"
#include "platform/preferences.h"
#include "platform/scene_object.h"
#include "settings/settings_keys.h"
#include "settings/stored_boolean.h"

namespace Corvanta::Tessellon {

SettingsManager* SettingsManager::_instance = nullptr;

namespace {

// The offered value nearest to `value`, the smaller one on a tie.
int32_t NearestOffered(int32_t value, const std::array<int32_t, 3>& offered) {
  // Only a strictly smaller distance replaces the best so far, so the offered values must be in
  // ascending order for a tie to give the smaller one. With 1, 5 and 10, a 7 gives 5, and a 3,
  // which is 2 away from both 1 and 5, stays at 1.
  int32_t best = offered.front();
  for (int32_t candidate : offered) {
    // The difference is taken in 64 bits because a stored number near the limits of int32_t would
    // overflow in 32.
    const int64_t distance = std::abs(static_cast<int64_t>(value) - candidate);
    const int64_t bestDistance = std::abs(static_cast<int64_t>(value) - best);
    if (distance < bestDistance) best = candidate;
  }
  return best;
}

void Announce(const char* event) {
  Platform::EventBus::Instance().Broadcast(event, Platform::BroadcastMode::DontRequireListener);
}

}  // namespace

void SettingsManager::OnCreate() {
  // A second store removes itself before it touches the look or announces anything. Its OnDestroy
  // finds another instance registered and leaves that one in place.
  if (_instance != nullptr && _instance != this) {
    Object().Destroy();
    return;
  }
  _instance = this;
  Looks::Apply(Look());
  // A sound manager created before this store hears this and applies the music setting.
  Announce(GameEvent::MUSIC_CHANGED);
  Object().KeepAcrossScenes();
}

void SettingsManager::OnDestroy() {
  // The instance normally lives until the application ends; clearing it keeps Instance() from
  // pointing at a destroyed store when a whole application is torn down and rebuilt.
  if (_instance == this) {
    _instance = nullptr;
    Looks::Apply(Looks::Look{});  // the next application starts from the original look
  }
}

Platform::Preferences& SettingsManager::Prefs() const {
  return App().Prefs();
}

bool SettingsManager::ReadBoolean(const char* key) const {
  const bool defaultValue = ParseStoredBoolean(SettingsKeys::kDefaultBooleanText, true);
  return ParseStoredBoolean(Prefs().GetString(key, SettingsKeys::kDefaultBooleanText),
                            defaultValue);
}

bool SettingsManager::ReadBoolean(const char* key, bool absent) const {
  // An absent key gives the caller's value, unlike the other overload, which uses the shared
  // default text. This lets the look read as off and the motion setting follow the device.
  if (!Prefs().HasKey(key)) return absent;
  return ParseStoredBoolean(Prefs().GetString(key, ""), absent);
}

void SettingsManager::WriteBoolean(const char* key, bool value) {
  Prefs().SetString(key, FormatStoredBoolean(value));
}

bool SettingsManager::MusicEnabled() const {
  return ReadBoolean(SettingsKeys::kMusicEnabled);
}
void SettingsManager::SetMusicEnabled(bool enabled) {
  WriteBoolean(SettingsKeys::kMusicEnabled, enabled);
}

bool SettingsManager::SoundEffectsEnabled() const {
  return ReadBoolean(SettingsKeys::kSoundEffectsEnabled);
}
void SettingsManager::SetSoundEffectsEnabled(bool enabled) {
  WriteBoolean(SettingsKeys::kSoundEffectsEnabled, enabled);
}

int32_t SettingsManager::SelectedBoardSize() const {
  return NearestOffered(
      Prefs().GetInt(SettingsKeys::kSelectedBoardSize, SettingsKeys::kDefaultBoardSize),
      SettingsKeys::kBoardSizes);
}
void SettingsManager::SetSelectedBoardSize(int32_t size) {
  Prefs().SetInt(SettingsKeys::kSelectedBoardSize, NearestOffered(size, SettingsKeys::kBoardSizes));
}

int32_t SettingsManager::SelectedAiTime() const {
  return NearestOffered(Prefs().GetInt(SettingsKeys::kSelectedAiTime, SettingsKeys::kDefaultAiTime),
                        SettingsKeys::kAiTimes);
}
void SettingsManager::SetSelectedAiTime(int32_t seconds) {
  Prefs().SetInt(SettingsKeys::kSelectedAiTime, NearestOffered(seconds, SettingsKeys::kAiTimes));
}

int32_t SettingsManager::SelectedAiLevel() const {
  return NearestOffered(
      Prefs().GetInt(SettingsKeys::kSelectedAiLevel, SettingsKeys::kDefaultAiLevel),
      SettingsKeys::kAiLevels);
}
void SettingsManager::SetSelectedAiLevel(int32_t level) {
  Prefs().SetInt(SettingsKeys::kSelectedAiLevel, NearestOffered(level, SettingsKeys::kAiLevels));
}

GameMode SettingsManager::SelectedGameMode() const {
  const int32_t mode = Prefs().GetInt(SettingsKeys::kSelectedGameMode,
                                      static_cast<int32_t>(SettingsKeys::kDefaultGameMode));
  // A number that names no mode is read as the default.
  switch (static_cast<GameMode>(mode)) {
    // A new mode must be listed here too, or its stored number reads back as the default.
    case GameMode::SinglePlayer:
    case GameMode::Multiplayer:
    case GameMode::Online:
      return static_cast<GameMode>(mode);
  }
  return SettingsKeys::kDefaultGameMode;
}
void SettingsManager::SetSelectedGameMode(GameMode mode) {
  Prefs().SetInt(SettingsKeys::kSelectedGameMode, static_cast<int32_t>(mode));
  // Flushed at once, so a chosen mode is kept without a call to Save.
  Prefs().Flush();
}

Looks::Look SettingsManager::Look() const {
  return {ReadBoolean(SettingsKeys::kDarkTheme, false) ? Looks::Theme::Dark : Looks::Theme::Light,
          ReadBoolean(SettingsKeys::kColorBlindColors, false) ? Looks::PlayerColors::ColorBlindSafe
                                                              : Looks::PlayerColors::Standard};
}
void SettingsManager::SetLook(Looks::Look look) {
  WriteBoolean(SettingsKeys::kDarkTheme, look.theme == Looks::Theme::Dark);
  WriteBoolean(SettingsKeys::kColorBlindColors,
               look.players == Looks::PlayerColors::ColorBlindSafe);
  // The choice is stored even when it equals the look in force, but then nothing is recoloured or
  // announced.
  if (look == Looks::Current()) return;
  // The swatches change before the event, so listeners already see the new colours.
  Looks::Apply(look);
  Announce(GameEvent::kLookChanged);
}

bool SettingsManager::ReducedMotion() const {
  // The device's wish counts only until the player's own choice is stored; after that the stored
  // value is used, whether on or off.
  return ReadBoolean(SettingsKeys::kReducedMotion, App().PrefersReducedMotion());
}
void SettingsManager::SetReducedMotion(bool reduced) {
  WriteBoolean(SettingsKeys::kReducedMotion, reduced);
}

// The setters have already written the values, so listeners that read them here get the new ones.
// An exception from one event skips the events after it, but not the flush.
void SettingsManager::Save() {
  try {
    Announce(GameEvent::MUSIC_CHANGED);
    Announce(GameEvent::BOARD_SIZE_CHANGED);
    Announce(GameEvent::AI_TIME_CHANGED);
  } catch (...) {
    // A failing listener still reaches the caller, but what the player saved is kept.
    Prefs().Flush();
    throw;
  }
  Prefs().Flush();
}

}  // namespace Corvanta::Tessellon
