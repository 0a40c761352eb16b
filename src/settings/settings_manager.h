#pragma once
// The settings store: the player's persistent choices (music, sound effects, board size, AI
// time, AI level, next game mode). It keeps no copy of any value: every property reads or
// writes the platform's preferences store at each use, so what one caller writes is what every
// later reader sees. Main thread only.
//
// Long-lived: the first store created becomes Instance() and survives every scene change; a
// copy created when the main menu scene is entered again destroys its own object at creation.
#include <cstdint>

#include "common/game_mode.h"
#include "looks/looks.h"
#include "platform/component.h"

namespace Platform {
class Preferences;
}

namespace Corvanta::Tessellon {

class SettingsManager : public Platform::Component {
 public:
  // The live store, or null before the first one is created (callers that can run that early
  // test it first).
  static SettingsManager* Instance() { return _instance; }

  bool MusicEnabled() const;
  void SetMusicEnabled(bool enabled);
  bool SoundEffectsEnabled() const;
  void SetSoundEffectsEnabled(bool enabled);
  // The integer settings are read and written as the nearest value the settings panel offers
  // (SettingsKeys::kBoardSizes, kAiTimes, kAiLevels; the smaller on a tie); a stored value of
  // another type reads as the default. A game mode that names no mode reads as the default.
  int32_t SelectedBoardSize() const;
  void SetSelectedBoardSize(int32_t size);
  int32_t SelectedAiTime() const;
  void SetSelectedAiTime(int32_t seconds);
  int32_t SelectedAiLevel() const;
  void SetSelectedAiLevel(int32_t level);
  GameMode SelectedGameMode() const;
  // Unlike the other writes, flushes the preferences store at once.
  void SetSelectedGameMode(GameMode mode);
  // The theme and the players' colours. Writing applies the look at once (Looks::Apply) and,
  // when it changed, announces "LOOK_CHANGED"; the store applies the stored look when created.
  Looks::Look Look() const;
  void SetLook(Looks::Look look);
  // Animations off. Until it is written it follows the device's wish (Application's
  // PrefersReducedMotion).
  bool ReducedMotion() const;
  void SetReducedMotion(bool reduced);

  // Announces "MUSIC_CHANGED", "BOARD_SIZE_CHANGED" and "AI_TIME_CHANGED", in that order and
  // whether or not anything changed (listeners compare for themselves), then flushes the
  // preferences store. The other writes reach the disk only through this flush. An error from
  // a listener stops the later announcements and reaches the caller, after the flush.
  void Save();

  void OnCreate() override;
  void OnDestroy() override;

 private:
  Platform::Preferences& Prefs() const;
  bool ReadBoolean(const char* key) const;
  bool ReadBoolean(const char* key, bool absent) const;
  void WriteBoolean(const char* key, bool value);

  static SettingsManager* _instance;
};

}  // namespace Corvanta::Tessellon
