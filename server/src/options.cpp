/*
 * Turns the command line into an Options value, or throws std::invalid_argument with a text for
 * the user. ParseOptions walks the arguments once, checks each value as it is read, and leaves the
 * rules that join several options until the end, so options may come in any order. Number does the
 * range checks for numeric values and Milliseconds converts durations given in seconds. Settings
 * that no option touches keep the defaults of the Settings type, except the database path, which
 * is worked out last.
 */
#include "options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "redis_link.h"

namespace Tessellon::Server {
namespace {

// Takes the whole text or nothing: "30" and "3e1" both give 30, while "30s", " 30" and an empty
// text are refused. Both bounds are allowed values.
double Number(const std::string& option, const std::string& text, double low, double high) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars also reads "inf" and "nan". The finite test is needed for nan, which is neither
  // below low nor above high and would pass both comparisons.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
      value < low || value > high) {
    throw std::invalid_argument(option + ": expected a number from " + std::to_string(low) +
                                " to " + std::to_string(high) + ", got '" + text + "'");
  }
  return value;
}

// Rounds to the nearest millisecond, so 0.05 gives 50 and a product just under a whole number does
// not lose a millisecond.
std::chrono::milliseconds Milliseconds(double seconds) {
  return std::chrono::milliseconds(std::llround(seconds * 1000.0));
}

}  // namespace

std::string DefaultDataFolder() {
  // A variable that is set but empty counts as unset, here and for HOME. Without a home the folder
  // is relative to the working directory.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    return std::string(data) + "/tessellon-server";
  }
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/tessellon-server";
}

// Written by hand: a new option, range or default has to be changed here as well as in
// ParseOptions and Settings.
std::string Usage() {
  return R"(Usage: tessellon-server [options]
The online server of Tessellon: accounts, match-making, matches, ratings.
  --host ADDRESS          address to listen on (127.0.0.1; 0.0.0.0 for every network)
  --port N                port (7650; 0 picks a free one, printed on standard output)
  --data DIR              data folder (default $XDG_DATA_HOME/tessellon-server)
  --db PATH|URL           an SQLite file (default DIR/tessellon.sqlite) or postgresql://...
  --redis HOST:PORT|unix:PATH
                          Redis shared by several instances (with PostgreSQL): presence, the
                          match-making queues, the messages between instances (none: memory)
  --instance NAME         this instance's name in logs and Redis (default HOST:PORT)
  --tls-cert FILE         certificate chain (PEM): serve wss:// (with --tls-key)
  --tls-key FILE          private key (PEM)
  --move-clock SECONDS    time for each turn (30)
  --grace SECONDS         time a dropped player has to come back (60)
  --idle-timeout SECONDS  a silent connection is dropped after this (45)
  --password-cost interactive|minimum
                          Argon2id costs (interactive; minimum is for tests only)
  --hash-threads N        threads that hash passwords (2)
  --max-message BYTES     largest message taken (4096)
  --message-rate N        messages a second per connection (20), bursts of twice that
  --login-name-failures N failed log-ins per name in 5 minutes (5)
  --login-address-limit N log-ins and registrations per address a minute (30)
  --version               print the version
  --help                  this text
)";
}

Options ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  Settings& s = options.settings;
  std::string data;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    // Refers to the argument itself, so it still names the option after the index moves on to the
    // value.
    const std::string& option = arguments[at];
    // The flags come before the test for a value because they take none. Parsing goes on after
    // them, so a bad option later in the line still throws.
    if (option == "--help" || option == "-h") {
      options.help = true;
      continue;
    }
    if (option == "--version") {
      options.version = true;
      continue;
    }
    if (at + 1 >= arguments.size()) throw std::invalid_argument(option + ": a value is missing");
    // The next argument is taken as the value whatever it looks like, even with leading dashes.
    // When an option is repeated with another valid value, the later one normally replaces the
    // earlier.
    const std::string& value = arguments[++at];
    if (option == "--host") {
      s.host = value;
    } else if (option == "--port") {
      s.port = static_cast<unsigned short>(Number(option, value, 0, 65535));
    } else if (option == "--data") {
      data = value;
    } else if (option == "--db") {
      s.database = value;
    } else if (option == "--redis") {
      // The parsed result is dropped; the call is made for its check, and the text itself is
      // stored.
      RedisAddress::Parse(value);  // refused here, before anything starts
      s.redis = value;
    } else if (option == "--instance") {
      // The set allows what HOST:PORT needs, including the brackets of an IPv6 address. It leaves
      // out "#", which InstanceIdentity puts between the name and its random suffix.
      const bool plain = !value.empty() && value.size() <= 64 &&
                         value.find_first_not_of(
                             "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                             "0123456789._:-[]") == std::string::npos;
      if (!plain) {
        throw std::invalid_argument("--instance: 1 to 64 letters, digits or . _ : - [ ], got '" +
                                    value + "'");
      }
      s.instance = value;
    } else if (option == "--tls-cert") {
      s.tlsCertificate = value;
    } else if (option == "--tls-key") {
      s.tlsKey = value;
    } else if (option == "--move-clock") {
      // From 50 milliseconds, short enough for quick tests, up to one day.
      s.moveClock = Milliseconds(Number(option, value, 0.05, 86400));
    } else if (option == "--grace") {
      s.grace = Milliseconds(Number(option, value, 0.05, 86400));
    } else if (option == "--idle-timeout") {
      s.idleTimeout = Milliseconds(Number(option, value, 1, 86400));
    } else if (option == "--password-cost") {
      if (value == "minimum") {
        s.hashCosts = SmallestHashCosts();
      } else if (value != "interactive") {
        throw std::invalid_argument(option + ": expected interactive or minimum");
      }
    } else if (option == "--hash-threads") {
      s.hashThreads = static_cast<unsigned>(Number(option, value, 1, 64));
    } else if (option == "--max-message") {
      // The upper bound is 1048576 bytes.
      s.maxMessageBytes = static_cast<std::size_t>(Number(option, value, 256, 1 << 20));
    } else if (option == "--message-rate") {
      s.messagesPerSecond = Number(option, value, 1, 100000);
      // The burst follows the rate: 20 messages a second allow a burst of 40.
      s.messageBurst = 2 * s.messagesPerSecond;
    } else if (option == "--login-name-failures") {
      s.nameFailures = static_cast<std::size_t>(Number(option, value, 1, 1e9));
    } else if (option == "--login-address-limit") {
      s.addressAttempts = static_cast<std::size_t>(Number(option, value, 1, 1e9));
    } else {
      throw std::invalid_argument("unknown option " + option + " (see --help)");
    }
  }
  // Instances that share Redis must share their matches and accounts too, which a local SQLite
  // file cannot offer. This can be checked only after the loop, as --db may follow --redis.
  if (!s.redis.empty() &&
      !(s.database.starts_with("postgresql://") || s.database.starts_with("postgres://"))) {
    throw std::invalid_argument("--redis goes with a shared database: --db postgresql://...");
  }
  // True when exactly one of the two is given; both or neither pass.
  if (s.tlsCertificate.empty() != s.tlsKey.empty()) {
    throw std::invalid_argument("--tls-cert and --tls-key go together");
  }
  // --data matters only here: once --db gives a path or URL, the folder is not used.
  if (s.database.empty())
    s.database = (data.empty() ? DefaultDataFolder() : data) + "/tessellon.sqlite";
  return options;
}

}  // namespace Tessellon::Server
