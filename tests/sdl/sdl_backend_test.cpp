/*
 * Runs the SDL backend through whole application frames and checks what comes out: pixels of saved
 * pictures, frame counters, the input the game sees, mixer voices and window placement. Where a
 * test uses an Application, the backend is declared before it, because the application refers to
 * it and must be destroyed first. Input and screenshots are asked for ahead of the RunFrame that
 * serves them, while SaveLastFrame comes after a frame has run. The tests share no state except
 * these helpers, so each one sets up its own scene and options.
 */
#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <tuple>

#include "assets/game_clips.h"
#include "assets/sound_synthesis.h"
#include "platform/application.h"
#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/sdl/ad_overlay.h"
#include "platform/sdl/offscreen_target.h"
#include "platform/sdl/palette.h"
#include "sdl_demo/demo_scene.h"

namespace Platform::Sdl {
namespace {

namespace fs = std::filesystem;

// The base options for the tests; the window and sound tests switch single fields over. Several
// checks repeat the default 540x960 as literals, and the language test expects the Spanish set
// here, so a change to these values must be carried over there.
SdlBackendOptions Headless(int width = 540, int height = 960) {
  SdlBackendOptions options;
  options.Width = width;
  options.Height = height;
  options.Headless = true;
  options.Audio = false;
  options.Language = SystemLanguages::Spanish;
  return options;
}

ApplicationOptions InMemory() {
  ApplicationOptions options;
  options.inMemoryPreferences = true;
  return options;
}

// 0xRRGGBB of a pixel of a surface in RGBA32.
uint32_t RgbAt(SDL_Surface* s, int x, int y) {
  // RGBA32 puts the bytes in the order R, G, B, A on any machine, so bytes 33, 41, 55 (hex) read
  // as 0x334155. Rows are stepped by pitch, which may be larger than the width in bytes.
  // Coordinates are not checked: they must lie inside the surface.
  const auto* p =
      static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
// Packs a colour the same way as RgbAt, so that the two can be compared directly; alpha is
// dropped.
uint32_t Rgb(Rgba c) {
  return uint32_t(c.R) << 16 | uint32_t(c.G) << 8 | c.B;
}

// The test parameter is the number of dots along one side of the board.
class BackendFrame : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The process id and the side keep test processes that run at the same time out of each
    // other's frame.png.
    dir = fs::temp_directory_path() /
          ("ts_sdl_backend_" + std::to_string(::getpid()) + "_" + std::to_string(GetParam()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Renders the board screen of side n with a banner, writes it as PNG and reads it back:
  // what a person would see.
  SurfacePtr RenderBoard(SdlBackend& backend, Application& app, int n) {
    // n is captured by value because the registered builder outlives this call.
    app.Scenes().Register(2, "Board", [n](Scene& s) {
      Demo::BuildBoardScene(s, {n, false, false});
    });
    app.OpenScene(2);
    // The view is kept in the fixture, not in a local, so it still exists when the test looks at
    // the picture. The load is completed before the frames run, so that they can show the banner.
    banner = backend.LocalAds().CreateBannerView("unit", Ads::AdSize::SmartBanner(),
                                                 Ads::AdPosition::Bottom);
    banner->LoadAd({});
    backend.LocalAds().CompleteAll();
    app.RunFrames(2);
    const fs::path png = dir / "frame.png";
    backend.SaveLastFrame(png.string());
    SurfacePtr loaded(IMG_Load(png.string().c_str()));
    // ASSERT macros need a function returning void, so a failed load goes back as null for the
    // test to report.
    if (!loaded) return nullptr;
    // RgbAt relies on this byte layout, while IMG_Load picks a format to suit the file. The
    // conversion makes a new surface; the loaded one is freed by its own SurfacePtr.
    return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  }

  fs::path dir;
  std::shared_ptr<Ads::BannerView> banner;
};

TEST_P(BackendFrame, ShowsEveryDotTheHeaderAndTheBanner) {
  const int n = GetParam();
  SdlBackend backend(Headless());
  Application app(backend, InMemory());
  const SurfacePtr shot = RenderBoard(backend, app, n);
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  SDL_Surface* s = shot.get();
  ASSERT_EQ(s->w, 540);
  ASSERT_EQ(s->h, 960);

  const Camera* camera = app.MainCamera();
  ASSERT_NE(camera, nullptr);
  // Screen points count y upwards from the bottom, rows of the picture downwards from the top,
  // hence the flip: with a height of 960, y 0 is row 959 and y 959 is row 0.
  auto pixelOf = [&](Vector3 world) {
    const Vector3 p = camera->WorldToScreenPoint(world);
    return std::pair<int, int>{int(p.x), s->h - 1 - int(p.y)};
  };
  for (int i = 0; i < n * n; ++i) {
    auto [x, y] = pixelOf(Demo::DotPosition(n, i));
    EXPECT_EQ(RgbAt(s, x, y), 0x334155u) << "dot " << i << " at " << x << "," << y;
  }
  // Between the two dots of the last row's first gap no line is drawn: the paper shows.
  const Vector3 a = Demo::DotPosition(n, n * n - 3), b = Demo::DotPosition(n, n * n - 2);
  auto [mx, my] = pixelOf({(a.x + b.x) / 2, a.y, 0});
  EXPECT_EQ(RgbAt(s, mx, my), Rgb(Palette::Background));
  // Box 1 was scored by player 1: its centre has the scorer's colour.
  const Vector3 c = Demo::DotPosition(n, 0), d = Demo::DotPosition(n, n + 1);
  auto [bx, by] = pixelOf({(c.x + d.x) / 2, (c.y + d.y) / 2, 0});
  EXPECT_EQ(RgbAt(s, bx, by), 0xFF6464u);

  // The header's title leaves dark ink in the top band.
  int ink = 0;
  // Only pixels of exactly the ink colour count, so blended glyph edges are left out. The band has
  // 70 x 340 = 23800 pixels, of which more than 200 must match.
  for (int y = 10; y < 80; ++y)
    for (int x = 100; x < 440; ++x) ink += RgbAt(s, x, y) == 0x1E293Bu;
  EXPECT_GT(ink, 200);
  // The banner strip at the bottom is the banner's, and nothing of the board lies in it.
  const int bannerTop = s->h - int(SmartBannerHeight({540, 960}));
  // Samples near the left edge, in the middle and near the right edge show that the strip spans
  // the full width.
  for (int x : {2, 270, 537}) EXPECT_EQ(RgbAt(s, x, s->h - 3), Rgb(Palette::AdBanner)) << x;
  for (int i = 0; i < n * n; ++i) EXPECT_LT(pixelOf(Demo::DotPosition(n, i)).second, bannerTop);
}

INSTANTIATE_TEST_SUITE_P(BoardSizes, BackendFrame, ::testing::Values(4, 5, 6),
                         [](const auto& tc) { return "Side" + std::to_string(tc.param); });

TEST(SdlBackend, FollowsAResizeWithTheScreenAndTheFrame) {
  SdlBackend backend(Headless());
  Application app(backend, InMemory());
  app.Scenes().Register(0, "Board", [](Scene& s) { Demo::BuildBoardScene(s, {}); });
  app.OpenScene(0);
  app.RunFrame();
  backend.Resize(1080, 1920);
  // The application reports the new size at once, before another frame has run.
  EXPECT_EQ(app.ScreenWidth(), 1080);
  EXPECT_EQ(app.ScreenHeight(), 1920);
  app.RunFrame();
  const fs::path png =
      fs::temp_directory_path() / ("ts_sdl_resize_" + std::to_string(::getpid()) + ".png");
  backend.SaveLastFrame(png.string());
  SDL_Surface* s = IMG_Load(png.string().c_str());
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->w, 1080);
  EXPECT_EQ(s->h, 1920);
  SDL_FreeSurface(s);
  fs::remove(png);
  // The refused size must leave the backend as it was. The count of two comes from the two
  // RunFrame calls: neither saving a picture nor resizing renders a frame.
  EXPECT_THROW(backend.Resize(0, 10), std::out_of_range);
  EXPECT_EQ(backend.RenderedFrames(), 2);
}

// A frame the same as the one on screen is not painted again, so an idle screen costs next to
// nothing; any change, a resize or a window event (exposed, shown) paints it. The picture of a
// skipped frame is the one on screen.
TEST(SdlBackend, PaintsOnlyAFrameThatDiffersFromTheOneOnScreen) {
  SdlBackend backend(Headless());
  Application app(backend, InMemory());
  app.Scenes().Register(0, "Board", [](Scene& s) { Demo::BuildBoardScene(s, {}); });
  app.OpenScene(0);
  // The first frame has nothing on screen to match, so it is painted; the three after it are the
  // same and are skipped, though still counted as rendered.
  app.RunFrames(4);
  EXPECT_EQ(backend.RenderedFrames(), 4);
  EXPECT_EQ(backend.PaintedFrames(), 1);

  const fs::path png =
      fs::temp_directory_path() / ("ts_sdl_unpainted_" + std::to_string(::getpid()) + ".png");
  // The screenshot is asked of a frame that will be skipped: the file must be written all the
  // same, without forcing a paint.
  backend.ScreenshotNextFrame(png.string());
  app.RunFrame();
  EXPECT_EQ(backend.PaintedFrames(), 1);
  SurfacePtr before(IMG_Load(png.string().c_str()));
  ASSERT_NE(before, nullptr) << IMG_GetError();
  fs::remove(png);

  app.CurrentScene().Get("/Boards").SetActive(false);
  app.RunFrame();
  EXPECT_EQ(backend.PaintedFrames(), 2) << "a change is painted";
  backend.SaveLastFrame(png.string());
  SurfacePtr after(IMG_Load(png.string().c_str()));
  ASSERT_NE(after, nullptr) << IMG_GetError();
  fs::remove(png);
  int changed = 0;
  // Every fourth pixel each way gives 240 x 135 = 32400 samples, plenty to pass the threshold of
  // 100 if the boards have gone.
  for (int y = 0; y < 960; y += 4)
    for (int x = 0; x < 540; x += 4)
      changed += RgbAt(before.get(), x, y) != RgbAt(after.get(), x, y);
  EXPECT_GT(changed, 100) << "the boards are gone from the picture";

  app.RunFrame();
  EXPECT_EQ(backend.PaintedFrames(), 2);
  // The scene is unchanged since the last paint, so the third one is due to the new size alone.
  backend.Resize(600, 800);
  app.RunFrame();
  EXPECT_EQ(backend.PaintedFrames(), 3);
}

TEST(SdlBackend, InjectedInputReachesTheGameInOrder) {
  SdlBackend backend(Headless());
  Application app(backend, InMemory());
  app.Scenes().Register(0, "Empty", [](Scene&) {});
  app.OpenScene(0);
  InputFrame input;
  input.pointer.push_back({InputFrame::PointerEvent::Kind::Down, 0, {100, 200}});
  input.backKey = true;
  input.typedText = "ñ";
  backend.Inject(input);
  app.RunFrame();
  EXPECT_TRUE(app.GetInput().PointerWentDown());
  EXPECT_EQ(app.GetInput().PointerPosition(), (Vector2{100, 200}));
  EXPECT_TRUE(app.GetInput().BackKeyWentDown());
  EXPECT_EQ(app.GetInput().TypedText(), "ñ");
  // Nothing is injected before this frame, so a press still reported here would be left over from
  // the one before.
  app.RunFrame();
  EXPECT_FALSE(app.GetInput().PointerWentDown()) << "injected input is for one frame";
  // Headless frames are expected to advance by a fixed sixtieth of a second, whatever time they
  // really take.
  EXPECT_FLOAT_EQ(app.DeltaTime(), 1.0f / 60);
}

TEST(SdlBackend, TheInterstitialTakesThePointerAndClosesOnItsButton) {
  SdlBackend backend(Headless());
  Application app(backend, InMemory());
  app.Scenes().Register(0, "Empty", [](Scene&) {});
  app.OpenScene(0);
  auto ad = backend.LocalAds().CreateInterstitial("unit");
  int closed = 0;
  ad->OnAdClosed.Subscribe([&](Ads::InterstitialAd*, const Ads::EventArgs&) { ++closed; });
  ad->LoadAd({});
  backend.LocalAds().CompleteAll();
  ad->Show();
  ASSERT_NE(backend.LocalAds().ShowingInterstitial(), nullptr);

  using Kind = InputFrame::PointerEvent::Kind;
  InputFrame tapGame;
  // Press and release arrive in the same frame, a whole tap in the middle of the screen and away
  // from the close button.
  tapGame.pointer = {{Kind::Down, 0, {270, 480}}, {Kind::Up, 0, {270, 480}}};
  tapGame.backKey = false;
  backend.Inject(tapGame);
  app.RunFrame();
  EXPECT_FALSE(app.GetInput().PointerWentDown()) << "the game heard a press on the ad";
  EXPECT_EQ(closed, 0);

  const RectF close = InterstitialCloseRect(backend.Screen());
  // The rectangle counts y down from the top, the pointer up from the bottom, so the centre is
  // flipped. A button with Y 20 and H 40 has its centre at 40 from the top, which is pointer y
  // 920.
  const Vector2 onClose{close.X + close.W / 2, 960 - (close.Y + close.H / 2)};
  InputFrame tapClose;
  tapClose.pointer = {{Kind::Down, 0, onClose}, {Kind::Up, 0, onClose}};
  backend.Inject(tapClose);
  app.RunFrame();
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(backend.LocalAds().ShowingInterstitial(), nullptr);
  // The tap that closes the ad belongs to the ad as well: the game must not hear it in the frame
  // where the ad goes away.
  EXPECT_FALSE(app.GetInput().PointerWentDown());
}

TEST(SdlBackend, BackKeyClosesTheInterstitialToo) {
  SdlBackend backend(Headless());
  Application app(backend, InMemory());
  auto ad = backend.LocalAds().CreateInterstitial("unit");
  ad->LoadAd({});
  backend.LocalAds().CompleteAll();
  ad->Show();
  InputFrame back;
  back.backKey = true;
  backend.Inject(back);
  app.RunFrame();
  EXPECT_EQ(backend.LocalAds().ShowingInterstitial(), nullptr);
  EXPECT_FALSE(app.GetInput().BackKeyWentDown()) << "the back key also went to the game";
}

// The game's clips and pictures are the executable's to register: the backend knows none.
TEST(SdlBackend, GivesTheDeviceLanguageAndNoGameResources) {
  SdlBackend backend(Headless());
  EXPECT_EQ(backend.DeviceLanguage(), SystemLanguages::Spanish);
  Application app(backend, InMemory());
  // An unknown name gives null rather than an exception.
  EXPECT_EQ(app.Resources().LoadPicture("Sprites/lang_fr"), nullptr);
  EXPECT_EQ(app.Resources().LoadClip("Audio/BackgroundMusic"), nullptr);
}

TEST(SdlBackend, AScreenshotThatCannotBeWrittenNamesItsPath) {
  SdlBackend backend(Headless());
  Application app(backend, InMemory());
  // Asking for the screenshot does not fail, even with a hopeless path; the error comes out of the
  // RunFrame that has to write the file.
  backend.ScreenshotNextFrame("/no/such/folder/x.png");
  try {
    app.RunFrame();
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/no/such/folder/x.png"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace Platform::Sdl

namespace Platform::Sdl {
namespace {

// The sound manager's set-up, through the platform's audio sources and the real mixer.
TEST(SdlBackendSound, MusicLoopsAtHalfVolumeUnderEffectsThatMixTogether) {
  SdlBackendOptions options = Headless();
  options.Audio = true;  // the dummy driver in tests
  SdlBackend backend(options);
  Application app(backend, InMemory());
  Corvanta::Tessellon::Assets::RegisterGameClips(app.Resources());
  SceneObject& manager = app.CurrentScene().CreateObject("SoundManager");
  auto& effects = manager.Add<AudioSource>();
  effects.SetPlayOnCreate(false);
  effects.SetPriority(64);
  auto& music = manager.Add<AudioSource>();
  music.SetClip(app.Resources().LoadClip("Audio/BackgroundMusic"));
  music.SetLoop(true);
  music.SetPlayOnCreate(false);
  music.SetPriority(128);
  music.SetVolume(0.5f);
  music.Play();
  const AudioClipPtr click = app.Resources().LoadClip("Audio/ButtonClick");
  effects.PlayOneShot(click);
  effects.PlayOneShot(click);
  // A silent mixer would make the voice counts below meaningless, so this is checked first.
  EXPECT_FALSE(backend.Mixer().Silent());
  // One voice for the music and one for each click: playing the same clip again adds a voice
  // instead of restarting the first.
  EXPECT_EQ(backend.Mixer().SoundingVoices(), 3);
  EXPECT_TRUE(music.IsPlaying());
  music.Stop();
  EXPECT_FALSE(music.IsPlaying());
  EXPECT_EQ(backend.Mixer().SoundingVoices(), 2) << "stopping the music cut the effects";
}

TEST(SdlBackendSound, TheMixerPlaysAVoiceAtItsVolume) {
  SdlAudio audio;
  ASSERT_FALSE(audio.Silent());
  // The clip loops so that the voice cannot run out before its volume is read.
  const VoiceId v = audio.Play({.clip = std::make_shared<const AudioClip>(
                                    Corvanta::Tessellon::Assets::SynthesizeMusic(22050)),
                                .loop = true,
                                .volume = 0.5f});
  EXPECT_NEAR(audio.VoiceVolume(v), 0.5f, 0.01f);
  audio.SetVolume(v, 1.0f);
  EXPECT_NEAR(audio.VoiceVolume(v), 1.0f, 0.01f);
}

// The window path, under SDL's dummy video driver (a window without a display).
TEST(SdlBackendWindow, OpensResizesAndScreenshotsTheWindow) {
  SdlBackendOptions options = Headless();
  options.Headless = false;
  options.FitToDisplay = false;  // taller than the dummy display
  SdlBackend backend(options);
  EXPECT_EQ(backend.Screen(), (ScreenSize{540, 960}));
  Application app(backend, InMemory());
  app.Scenes().Register(0, "Board", [](Scene& s) { Demo::BuildBoardScene(s, {}); });
  app.OpenScene(0);
  const fs::path png =
      fs::temp_directory_path() / ("ts_sdl_window_" + std::to_string(::getpid()) + ".png");
  backend.ScreenshotNextFrame(png.string());
  app.RunFrame();
  SurfacePtr shot(IMG_Load(png.string().c_str()));
  ASSERT_NE(shot, nullptr) << IMG_GetError();
  EXPECT_EQ(shot->w, 540);
  fs::remove(png);
  // With a window, the last frame cannot be saved afterwards: the picture has to be requested
  // before the frame, as above.
  EXPECT_THROW(backend.SaveLastFrame(png.string()), std::logic_error);
  backend.Resize(600, 800);
  app.RunFrame();
  EXPECT_EQ(app.ScreenWidth(), 600);
  EXPECT_EQ(app.ScreenHeight(), 800);
}

// The window may lose its picture (covered, minimised, shown again): a window event paints the
// frame again though it has not changed.
TEST(SdlBackendWindow, AWindowEventPaintsTheUnchangedFrameAgain) {
  SdlBackendOptions options = Headless();
  options.Headless = false;
  options.FitToDisplay = false;
  SdlBackend backend(options);
  Application app(backend, InMemory());
  app.Scenes().Register(0, "Board", [](Scene& s) { Demo::BuildBoardScene(s, {}); });
  app.OpenScene(0);
  app.RunFrames(3);
  // The count so far is taken as a baseline rather than fixed at one, since opening a window can
  // bring events of its own that cause paints. The two idle frames then show that things have
  // settled before the event is pushed.
  const int painted = backend.PaintedFrames();
  app.RunFrames(2);
  EXPECT_EQ(backend.PaintedFrames(), painted);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  // SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
  // number on an error.
  ASSERT_EQ(SDL_PushEvent(&exposed), 1) << SDL_GetError();
  app.RunFrame();
  EXPECT_EQ(backend.PaintedFrames(), painted + 1);
}

TEST(SdlBackendWindow, F11TogglesFullScreenAndThePlaceToComeBackToIsKept) {
  SdlBackendOptions options = Headless();
  options.Headless = false;
  options.Width = 500;
  options.Height = 400;
  options.X = 20;
  options.Y = 30;
  SdlBackend backend(options);
  auto placed = backend.Placement();
  ASSERT_TRUE(placed);
  EXPECT_EQ(std::tie(placed->X, placed->Y, placed->Width, placed->Height, placed->Fullscreen),
            std::make_tuple(20, 30, 500, 400, false));

  // Queues the key press and calls BeginFrame directly, with no Application, so the returned frame
  // holds just what the backend would pass on to a game.
  auto pressF11 = [&] {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&e);
    InputFrame frame;
    backend.BeginFrame(frame);
    return frame;
  };
  const InputFrame first = pressF11();
  EXPECT_TRUE(first.keys.empty()) << "F11 is the window's, not the game's";
  placed = backend.Placement();
  EXPECT_TRUE(placed->Fullscreen);
  // While full screen, the placement still gives the windowed size, not the display's, so storing
  // it then does not lose the size to come back to.
  EXPECT_EQ(std::tie(placed->Width, placed->Height), std::make_tuple(500, 400));
  pressF11();
  placed = backend.Placement();
  EXPECT_FALSE(placed->Fullscreen);
  EXPECT_EQ(std::tie(placed->X, placed->Y, placed->Width, placed->Height),
            std::make_tuple(20, 30, 500, 400));
}

// The dummy driver's display is 1024x768, too low for the default 540x960 portrait window.
TEST(SdlBackendWindow, TheFirstWindowFitsTheDisplaysUsableArea) {
  SdlBackendOptions options = Headless();
  options.Headless = false;
  SDL_Rect usable{};
  {
    // The probe is gone at the closing brace, before the backend under test opens its own window.
    SdlBackend probe(options);  // the video subsystem is up while a backend lives
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  }
  ASSERT_LT(usable.h, 960) << "the test needs a display lower than the window";
  SdlBackend backend(options);
  const auto placed = backend.Placement();
  ASSERT_TRUE(placed);
  EXPECT_GE(placed->Y, usable.y) << "the top of the window is on the display";
  EXPECT_LE(placed->Y + placed->Height, usable.y + usable.h);
  EXPECT_GE(placed->X, usable.x);
  EXPECT_LE(placed->X + placed->Width, usable.x + usable.w);
  EXPECT_EQ(placed->Height, usable.h);
  // The width follows the height in whole numbers: a usable height of 768 gives 540 * 768 / 960 =
  // 432.
  EXPECT_EQ(placed->Width, 540 * usable.h / 960) << "the portrait proportions are kept";
  EXPECT_EQ(backend.Screen(), (ScreenSize{placed->Width, placed->Height}));
}

TEST(SdlBackendWindow, APlaceOnNoDisplayIsCentredAndHeadlessHasNone) {
  SdlBackendOptions options = Headless();
  EXPECT_FALSE(SdlBackend(options).Placement());
  options.Headless = false;
  options.Width = 400;
  options.Height = 300;
  // Far outside any display, to the right and above, so the position cannot be used, while the
  // 400x300 size still is.
  options.X = 50000;
  options.Y = -40000;
  SdlBackend backend(options);
  SDL_Rect display{};
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
  const auto placed = backend.Placement();
  ASSERT_TRUE(placed);
  // Centring is on the display's full bounds, not its usable area: on 1024x768 at the origin the
  // window stands at 312, 234.
  EXPECT_EQ(placed->X, display.x + (display.w - 400) / 2);
  EXPECT_EQ(placed->Y, display.y + (display.h - 300) / 2);
}

}  // namespace
}  // namespace Platform::Sdl
