/*
 * Turns a command line into a finished run and an exit code. Main parses the words and answers
 * --help and --version; otherwise RunGame checks script, screenshot path and scene before opening
 * a device, so bad input fails before a window appears. It then builds the application on the
 * device's backend, starts the online session, registers the scenes and loops over frames, feeding
 * script events in ahead of each one. Preferences, window placement and the final screenshot are
 * written after the loop. The device and the ad wrapper are declared outside the application's
 * block, because the application uses them until it is destroyed.
 */
#include "app/game_run.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <ostream>
#include <stdexcept>

#include "ads/ad_unit_settings.h"
#include "app/game_assets.h"
#include "app/game_device.h"
#include "app/scene_registration.h"
#include "app/script.h"
#include "app/window_state.h"
#include "app/without_ads.h"
#include "common/scenes.h"
#include "online_client/game_session.h"
#include "online_client/server_address.h"
#include "platform/application.h"
#include "platform/preferences.h"

namespace Corvanta::Tessellon::App {

namespace {

namespace fs = std::filesystem;

// The game's folder under the user's configuration folder.
constexpr const char* kApplicationFolder = "tessellon";

// A PNG can only be written into a folder that exists, and not over a folder: said before the
// run, not after it.
void CheckFolderOf(const fs::path& file, const std::string& what) {
  // A bare name such as "board.png" has an empty parent path, which means the current folder, so
  // that case skips the test. The error_code overloads make a path that cannot be examined count
  // as no folder instead of throwing a different exception.
  const fs::path folder = file.parent_path();
  std::error_code ec;
  if (!folder.empty() && !fs::is_directory(folder, ec))
    throw ArgumentError(what + ": the folder " + folder.string() + " does not exist",
                        "--screenshot");
  // A path ending in a separator, such as "shots/", has an empty file name and is refused here
  // even if the folder exists.
  if (file.filename().empty() || fs::is_directory(file, ec))
    throw ArgumentError(what + ": " + file.string() + " is a folder, not a file name",
                        "--screenshot");
}

// Whether two screenshot names are one file (so one is not copied onto the other).
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  // Asks the file system first, which also recognises links to one file. If that does not settle
  // it, the normalised paths are compared, which works for a name that does not exist yet.
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec) && !ec;
}

std::string SceneList() {
  std::string list;
  for (int index : RegisteredScenes()) list += (list.empty() ? "" : ", ") + std::to_string(index);
  return list;
}

// The ad units: the network's test units unless the preferences folder holds ad_units.json.
AdUnitSettings AdUnits(const CommandLine& line, std::ostream& err) {
  std::optional<fs::path> folder = line.prefsDirectory;
  if (!folder) folder = Platform::Preferences::DefaultDirectory(kApplicationFolder);
  // With no folder to look in, the default-constructed settings are used.
  if (!folder) return {};
  return LoadAdUnitSettings(*folder / "ad_units.json", [&err](std::string_view warning) {
    err << "tessellon: " << warning << "\n";
  });
}

// The window's size and place across runs: window.json in the settings folder.
std::optional<fs::path> WindowFile(const CommandLine& line) {
  std::optional<fs::path> folder = line.prefsDirectory;
  if (!folder) folder = Platform::Preferences::DefaultDirectory(kApplicationFolder);
  if (!folder) return std::nullopt;
  return *folder / kWindowStateFile;
}

// The options keep the address of `err`, so the stream must outlive the application built from
// them.
Platform::ApplicationOptions AppOptions(const CommandLine& line, std::ostream& err) {
  Platform::ApplicationOptions options;
  options.preferencesDirectory = line.prefsDirectory;
  options.applicationFolder = kApplicationFolder;
  options.logEcho = &err;
  // A negative seed is valid and wraps: -1 becomes 18446744073709551615, the same on each run.
  if (line.seed) options.randomSeed = static_cast<uint64_t>(*line.seed);
  options.logEchoLevel = line.verbose ? Platform::LogLevel::Info : Platform::LogLevel::Warning;
  return options;
}

// The online session, configured and not connected: --server, else the preference, else the
// server on this machine. It ends with the run (before the log it writes to).
class GameSessionScope {
 public:
  // An empty address means "not given" at each step, so an empty --server falls through to the
  // preference. A preference that does not parse is cleared with a warning, which lets the local
  // server take its place.
  GameSessionScope(const CommandLine& line, Platform::Application& app) {
    std::string url = line.server.value_or(std::string());
    if (url.empty()) {
      url = app.Prefs().GetString(Online::kServerAddressKey);
      if (!url.empty() && !Online::ParseServerAddress(url)) {
        app.Log().Warning("the preference " + std::string(Online::kServerAddressKey) +
                          " is not a server address; the local server is used");
        url.clear();
      }
    }
    if (url.empty()) url = Online::kLocalServer;
    Online::OnlineSession::Options options;
    // Dereferenced without a test: the preference was parsed above, --server was checked with the
    // command line, and the remaining case is the built-in local address, which has to stay
    // parseable.
    options.connection.address = *Online::ParseServerAddress(url);
    // VersionText is a whole line for --version; its last character, the line end, is left out of
    // the client name.
    options.client = VersionText().substr(0, VersionText().size() - 1);
    options.log = &app.Log();
    Online::ConfigureGameSession(std::move(options));
  }
  ~GameSessionScope() { Online::EndGameSession(); }
  GameSessionScope(const GameSessionScope&) = delete;
  GameSessionScope& operator=(const GameSessionScope&) = delete;
};

}  // namespace

int RunGame(const CommandLine& line, std::ostream& err) {
  std::optional<ScriptPlayer> player;
  bool scriptQuits = false, scriptShoots = false;
  const int firstScene = line.scene.value_or(DefaultScene());
  try {
    // ScriptError is an ArgumentError, so a bad script line ends in the catch below with exit code
    // 2, like a bad option.
    if (line.script) {
      Script script = LoadScript(*line.script);
      for (const ScriptEvent& e : script.events) {
        if (e.kind != ScriptEvent::Kind::Screenshot) continue;
        // Errors point at the script line that asked for the picture, in the form "demo.txt:7".
        CheckFolderOf(e.text, line.script->string() + ":" + std::to_string(e.line));
        scriptShoots = true;
      }
      scriptQuits = script.Quits();
      player.emplace(std::move(script));
    }
    if (line.screenshot) CheckFolderOf(*line.screenshot, "--screenshot");
    const std::vector<int> scenes = RegisteredScenes();
    if (std::find(scenes.begin(), scenes.end(), firstScene) == scenes.end())
      throw ArgumentError("--scene: no scene " + std::to_string(firstScene) +
                              " in this build (it has " + SceneList() + ")",
                          "--scene");
  } catch (const ArgumentError& e) {
    err << "tessellon: " << e.what() << "\n";
    return kExitBadArguments;
  }

  // A run without a window has no player to close it: it needs an end of its own.
  const bool hasEnd = line.frames || scriptQuits;
  std::unique_ptr<GameDevice> device;
  const std::optional<fs::path> windowFile = WindowFile(line);
  const auto warn = [&err](const std::string& warning) { err << "tessellon: " << warning << "\n"; };
  // The two windowless refusals differ in exit code: --headless without an end is a bad argument
  // (2), while a missing display is a failure to run (1).
  try {
    if (line.headless) {
      if (!hasEnd) {
        err << "tessellon: --headless: give --frames N or a --script that quits, or the run "
               "would never end\n";
        return kExitBadArguments;
      }
      device = OpenHeadlessDevice(line);
    } else if (!DisplayAvailable()) {
      if (!hasEnd) {
        err << "tessellon: no display to open a window on: run with --headless and --frames N "
               "or a --script that quits\n";
        return kExitFailureToRun;
      }
      err << "tessellon: no display: running without a window\n";
      device = OpenHeadlessDevice(line);
    } else {
      // The size the window had when the game last closed, unless --size says otherwise.
      WindowState window;
      window.width = line.size.width;
      window.height = line.size.height;
      // The command line's size goes in first as the starting value. When --size was given it is
      // put back after loading, so a stored 1000 by 900 with --size of 800 by 600 gives 800 by
      // 600, with the stored place and full-screen state kept.
      if (windowFile) window = LoadWindowState(*windowFile, window, warn);
      if (line.sizeGiven) {
        window.width = line.size.width;
        window.height = line.size.height;
      }
      device = OpenWindowDevice(line, window);
    }
  } catch (const std::exception& e) {
    err << "tessellon: " << e.what() << "\n";
    return kExitFailureToRun;
  }
  // This has to wait until the device is open, since the device itself knows whether it draws.
  if ((line.screenshot || scriptShoots) && !device->DrawsFrames()) {
    err << "tessellon: " << (line.screenshot ? "--screenshot" : "--script")
        << ": this build draws no frames (it was built without SDL2)\n";
    return kExitBadArguments;
  }
  if (line.ads == AdsMode::Fail)
    device->LocalAds().SetFailLoads("No fill (the local ad network was told to fail).");
  WithoutAds withoutAds(device->GetBackend());
  Platform::Backend& backend = line.ads == AdsMode::None
                                   ? static_cast<Platform::Backend&>(withoutAds)
                                   : device->GetBackend();

  try {
    Platform::Application app(backend, AppOptions(line, err));
    // Declared after `app`, so it is destroyed first and the session ends while the log it was
    // given still exists.
    const GameSessionScope online(line, app);
    const GameAssets assets = LoadGameAssets(app.Resources(), AdUnits(line, err));
    RegisterScenes(app.Scenes(), assets);
    // Needs the stored preferences, so it cannot be decided with the earlier argument checks. The
    // managers are created in the current scene before the chosen one opens; the main menu makes
    // its own.
    const int opened = SceneToOpen(firstScene, app.Prefs(), warn);
    if (opened != static_cast<int>(Scenes::MainMenuScene))
      CreateManagers(app.CurrentScene(), assets);
    app.OpenScene(opened);

    // --frames 3 runs frames 0, 1 and 2, and --frames 0 runs none. Without --frames, only a quit
    // request ends the loop.
    for (int frame = 0; !app.QuitRequested() && (!line.frames || frame < *line.frames); ++frame) {
      bool quit = false;
      std::vector<std::string> shots;
      if (player) {
        ScriptPlayer::Due due = player->Take(app.Time(), app.ScreenHeight());
        device->Inject(due.input);
        shots = std::move(due.screenshots);
        quit = due.quit;
      }
      // The request must precede RunFrame, because it applies to the next frame drawn. Only the
      // first name is rendered; the others are copied from that file once it is written.
      if (!shots.empty()) device->ScreenshotNextFrame(shots.front());
      app.RunFrame();
      // Every name of the frame gets it; a name given twice is written once.
      for (std::size_t i = 1; i < shots.size(); ++i)
        if (!SameFile(shots.front(), shots[i]))
          fs::copy_file(shots.front(), shots[i], fs::copy_options::overwrite_existing);
      // Quitting comes after the frame and its copies, so a script with a screenshot and a quit at
      // the same time still gets its picture.
      if (quit) app.Quit();
    }
    // Preferences and placement are saved before the final screenshot, which can throw; a failed
    // picture then does not cost the player their settings.
    app.Prefs().Flush();
    if (const auto placement = device->Placement(); placement && windowFile)
      SaveWindowState(*windowFile, *placement, warn);
    if (line.screenshot) device->SaveLastFrame(line.screenshot->string(), app.CurrentScene());
  } catch (const std::bad_alloc&) {
    err << "tessellon: out of memory\n";
    return kExitFailureToRun;
  } catch (const std::exception& e) {
    err << "tessellon: " << e.what() << "\n";
    return kExitFailureToRun;
  }
  return kExitOk;
}

namespace {

// Help is tested before version, so giving both prints the help alone. Neither opens a device or
// reads a script.
int MainOf(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CommandLine line;
  try {
    line = ParseCommandLine(argc, argv);
  } catch (const ArgumentError& e) {
    err << "tessellon: " << e.what() << "\n"
        << "Try 'tessellon --help'.\n";
    return kExitBadArguments;
  }
  if (line.help) {
    out << HelpText();
    return kExitOk;
  }
  if (line.version) {
    out << VersionText();
    return kExitOk;
  }
  return RunGame(line, err);
}

}  // namespace

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  // No failure ends the game with an uncaught exception: at worst a message and code 1.
  try {
    return MainOf(argc, argv, out, err);
  } catch (const std::bad_alloc&) {
    err << "tessellon: out of memory\n";
  } catch (const std::exception& e) {
    err << "tessellon: " << e.what() << "\n";
  }
  // Reached from both handlers above, after their message.
  return kExitFailureToRun;
}

}  // namespace Corvanta::Tessellon::App
