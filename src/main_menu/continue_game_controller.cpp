/*
 * Loads the saved game when the menu starts, shows the button only if there is one, and reports
 * any warning from the load. A press marks the save for resuming and then takes the same path as
 * the menu's own button for that mode. The texts are rewritten whenever the language differs from
 * the one last written.
 */
#include "main_menu/continue_game_controller.h"

#include "i18n/i18n_manager.h"
#include "main_menu/main_menu_scene_controller.h"
#include "main_menu/saved_game_summary.h"
#include "platform/application.h"
#include "platform/debug_log.h"
#include "platform/interface_text.h"
#include "platform/scene.h"
#include "saved_game/saved_game.h"

namespace Corvanta::Tessellon {

// Compares on each frame but rewrites only on a change, because InitializeLanguageStrings records
// the language it wrote.
void ContinueGameController::OnFrame() {
  I18NManager* i18n = I18NManager::Instance();
  if (i18n != nullptr && _language != i18n->CurrentLanguage()) InitializeLanguageStrings();
}

void ContinueGameController::InitializeLanguageStrings() {
  I18NManager* i18n = I18NManager::Instance();
  if (i18n == nullptr) return;
  _language = i18n->CurrentLanguage();
  if (Platform::SceneObject* caption = Object().Find("Button/Text"))
    if (auto* text = caption->Find<Platform::InterfaceText>())
      text->SetText(i18n->GetText("CoachContinueButton"));
  if (Platform::SceneObject* detail = Object().Find("Button/Detail"))
    if (auto* text = detail->Find<Platform::InterfaceText>())
      text->SetText(
          _game ? SavedGameSummary(*_game, [i18n](const char* key) { return i18n->GetText(key); })
                : std::string());
}

void ContinueGameController::OnStart() {
  _mode.reset();
  _game.reset();
  std::string warning;
  if (const auto file = SavedGames::FileFor(App().Prefs())) {
    SavedGames::LoadResult saved = SavedGames::Load(*file);
    // The mode is copied out before the game is moved from.
    if (saved.game) _mode = saved.game->mode;
    _game = std::move(saved.game);
    warning = saved.warning;
  }
  // Runs after _game is set, since the detail line is built from it.
  InitializeLanguageStrings();
  Object().SetActive(_mode.has_value());
  if (warning.empty()) return;
  App().Log().Warning(warning);
  Platform::SceneObject* notice = App().CurrentScene().Find("/Canvas/ContinueNotice");
  if (notice == nullptr) return;
  notice->SetActive(true);
  if (I18NManager* i18n = I18NManager::Instance())
    if (auto* text = notice->Find<Platform::InterfaceText>())
      text->SetText(i18n->GetText("CoachSaveSetAside"));
}

// The resume request must precede the menu call, which starts loading the board scene.
void ContinueGameController::Continue() {
  if (!_mode || !_menu) return;
  SavedGames::RequestResume(true);
  if (*_mode == GameMode::Multiplayer)
    _menu->MultiPlayerButton();
  else
    _menu->SinglePlayerButton();
}

}  // namespace Corvanta::Tessellon
