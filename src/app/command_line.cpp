/*
 * Turns the program's arguments into a CommandLine, or throws ArgumentError at the first one it
 * cannot accept. The argv overload drops the program name and passes views to the span overload,
 * which splits each argument into a name and an optional value, then walks one chain of names.
 * Small converters check each value before it is stored, and they report through Refuse, so the
 * messages share one form and the exception also carries the option's name. Nothing here acts on
 * an option: help and version only set a field, and their texts come from separate functions.
 */
#include "app/command_line.h"

#include <cctype>
#include <charconv>
#include <limits>
#include <vector>

#include "common/errors.h"
#include "online_client/server_address.h"
#include "tessellon_version.h"

namespace Corvanta::Tessellon::App {

namespace {

// Being [[noreturn]] matters to the callers: they go on as if the value were good, and Ads ends on
// this call without a return.
[[noreturn]] void Refuse(std::string_view option, const std::string& why) {
  throw ArgumentError(std::string(option) + ": " + why, std::string(option));
}

std::string Quoted(std::string_view value) {
  std::string quoted;
  quoted.reserve(value.size() + 2);
  quoted += '"';
  quoted += value;
  quoted += '"';
  return quoted;
}

// A whole decimal number in [low, high], or a refusal naming the option.
int Integer(std::string_view option, std::string_view value, int low, int high) {
  int n = 0;
  // from_chars skips no spaces and takes no plus sign, but it does accept a minus, so "-5" parses
  // and is left to the range check.
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
  // "12x" stops at the x, short of the end, and is refused here. A number too big for int still
  // consumes all its digits, so it passes on to the next check.
  if (value.empty() || error == std::errc::invalid_argument || end != value.data() + value.size())
    Refuse(option, Quoted(value) + " is not a whole number");
  // On overflow n keeps its 0, which may lie inside the range, as for --seed 99999999999; the
  // error code has to be tested as well as the bounds.
  if (error == std::errc::result_out_of_range || n < low || n > high)
    Refuse(option, Quoted(value) + " is out of range (" + std::to_string(low) + " to " +
                       std::to_string(high) + ")");
  return n;
}

// The cast is needed because isalpha is undefined for negative char values, which bytes beyond
// ASCII can be.
bool Letters(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

// Refusing the empty text is what rejects a dangling separator, as in "de_", "de." or "de@".
bool Word(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

// A language code or locale ("de", "pt_BR", "fr-CA", "es_ES.UTF-8", "sr@latin"): any language
// may be the device's, the game shows the ones it has and English for the rest.
bool LocaleShaped(std::string_view s) {
  // The suffixes come off from the right: '@' first, since Word would refuse the '@' left in
  // "UTF-8@latin". The '.' part must go before the separator search, or "de.UTF-8" would split at
  // the hyphen and give "de.UTF" as the language.
  if (auto at = s.find('@'); at != std::string_view::npos) {
    if (!Word(s.substr(at + 1))) return false;
    s = s.substr(0, at);
  }
  if (auto dot = s.find('.'); dot != std::string_view::npos) {
    if (!Word(s.substr(dot + 1))) return false;
    s = s.substr(0, dot);
  }
  // "pt_BR" splits at 2 into "pt" and "BR". Without a separator sep is npos, and substr then takes
  // the whole text.
  auto sep = s.find_first_of("_-");
  std::string_view language = s.substr(0, sep);
  if (language.size() < 2 || language.size() > 3 || !Letters(language)) return false;
  return sep == std::string_view::npos || Word(s.substr(sep + 1));
}

// A well-formed locale that the platform does not recognise is accepted and returned as Unknown;
// only text that is not shaped like a locale is refused.
Platform::SystemLanguage Language(std::string_view option, std::string_view value) {
  const Platform::SystemLanguage parsed = Platform::ParseSystemLanguage(value);
  if (parsed == Platform::SystemLanguages::Unknown && !LocaleShaped(value))
    Refuse(option, Quoted(value) + " is not a language code such as en, es, fr or de");
  return parsed;
}

WindowSize Size(std::string_view option, std::string_view value) {
  auto x = value.find_first_of("xX");
  // Checking for digits first gives "-5x10" and "540x960x2" the message about the form. "0x960"
  // has the right form and is refused by Integer for its range.
  auto digits = [](std::string_view part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
  };
  if (x == std::string_view::npos || !digits(value.substr(0, x)) || !digits(value.substr(x + 1)))
    Refuse(option, Quoted(value) + " is not WIDTHxHEIGHT, such as 540x960");
  return {Integer(option, value.substr(0, x), 1, kMaxWindowSide),
          Integer(option, value.substr(x + 1), 1, kMaxWindowSide)};
}

AdsMode Ads(std::string_view option, std::string_view value) {
  // "on" and "off" are the names older scripts use.
  if (value == "none" || value == "off") return AdsMode::None;
  if (value == "test" || value == "on") return AdsMode::Test;
  if (value == "fail") return AdsMode::Fail;
  Refuse(option, Quoted(value) + " is not one of none, test, fail");
}

std::filesystem::path Path(std::string_view option, std::string_view value) {
  if (value.empty()) Refuse(option, "the path is empty");
  return std::filesystem::path(value);
}

// The parsed address is only tested, and the text is kept as given. The message quotes at most 200
// characters of it.
std::string Server(std::string_view option, std::string_view value) {
  if (!Online::ParseServerAddress(value))
    Refuse(option, Quoted(value.substr(0, 200)) +
                       " is not a server address such as ws://192.168.1.20:7650/play or "
                       "wss://example.org/play");
  return std::string(value);
}

}  // namespace

// Arguments are read left to right, and a repeated option overwrites the earlier value. --help
// does not end the loop, so a bad argument after it still throws.
CommandLine ParseCommandLine(std::span<const std::string_view> args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Only the first '=' splits, so "--prefs=a=b" gives the value "a=b". Short options are not
    // split: "-h=1" ends up as an unknown option.
    if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    // Taking the next argument advances i, so a branch must call this only once. That argument is
    // taken whatever it looks like: "--prefs --help" stores the path "--help". An inline value may
    // be empty, as in "--seed=", and is then left to the converter.
    auto value = [&]() -> std::string_view {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= args.size()) Refuse(name, "a value is missing");
      return args[++i];
    };
    auto flag = [&] {
      if (inlineValue) Refuse(name, "takes no value");
    };

    if (name == "--help" || name == "-h") {
      flag();
      line.help = true;
    } else if (name == "--version") {
      flag();
      line.version = true;
    } else if (name == "--headless") {
      flag();
      line.headless = true;
    } else if (name == "--verbose") {
      flag();
      line.verbose = true;
    } else if (name == "--scene") {
      line.scene = Integer(name, value(), 0, std::numeric_limits<int>::max());
    } else if (name == "--prefs") {
      line.prefsDirectory = Path(name, value());
    } else if (name == "--language") {
      line.language = Language(name, value());
    } else if (name == "--size") {
      line.size = Size(name, value());
      // Tells a size that was asked for from the default, even when the two are equal.
      line.sizeGiven = true;
    } else if (name == "--ads") {
      line.ads = Ads(name, value());
    } else if (name == "--frames") {
      line.frames = Integer(name, value(), 1, std::numeric_limits<int>::max());
    } else if (name == "--seed") {
      line.seed = Integer(name, value(), 0, std::numeric_limits<int>::max());
    } else if (name == "--script") {
      line.script = Path(name, value());
    } else if (name == "--screenshot") {
      line.screenshot = Path(name, value());
    } else if (name == "--server") {
      line.server = Server(name, value());
    } else if (arg.starts_with("-")) {
      // Reached only after every known name has failed to match; name leaves out any "=value", so
      // "--foo=1" is reported as "--foo".
      throw ArgumentError(Quoted(name) + " is not an option (see --help)", std::string(name));
    } else {
      throw ArgumentError(Quoted(arg) + ": the game takes no arguments besides its options",
                          std::string(arg));
    }
  }
  return line;
}

// The views point into argv and are needed only during the call.
CommandLine ParseCommandLine(int argc, const char* const* argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return ParseCommandLine(args);
}

std::string VersionText() {
  return std::string("tessellon ") + TESSELLON_VERSION + "\n";
}

// Written by hand, apart from the parser: a new option, default or range has to be changed here
// too. The text starts right after the parenthesis so that no blank line is printed first.
std::string HelpText() {
  return R"(usage: tessellon [options]

Tessellon: players take turns joining two adjacent dots; close a box to score it and move again.

options:
  --scene N          open scene N first: 0 main menu, 1 log-in, 2 board, 3 match-maker
  --prefs DIR        keep the settings in DIR (default: the user's config folder)
  --language CODE    the device language: en, es, fr, de, ... (default: the system's)
  --size WxH         window size in pixels (default: the last one, else 540x960)
  --ads MODE         none (the default: no ad network), test (the local test network's
                     banner and interstitial) or fail (every test ad fails to load)
  --headless         no window: frames are drawn in memory on a fixed 1/60 s step
  --frames N         quit after N frames
  --seed N           a fixed seed for the game's random draws (who the computer is)
  --script FILE      play the timed input of FILE (pointer, keys, screenshots, quit)
  --screenshot FILE  write the last frame as PNG
  --server URL       the online server, ws://HOST:PORT/play or wss://... (default: the
                     preference ServerAddress, else ws://127.0.0.1:7650/play, the local one)
  --verbose          also print the game's own log to stderr (warnings and errors always)
  --version          print the version
  -h, --help         show this text

Keys: left mouse button to draw, or the arrows to move the cursor and Enter or
Space then an arrow; Tab to move between buttons and Enter to press; Escape to
go back, F1 or Menu for the menu, F11 for full screen.
Bad arguments and bad script lines end the game with exit code 2.
)";
}

}  // namespace Corvanta::Tessellon::App
