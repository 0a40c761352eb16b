/*
 * Builds a complete installation in a temporary folder: PostgreSQL, Redis, the server instances
 * and HAProxy in front of them, each a ChildProcess. The order matters: the instances need the
 * database and the Redis socket, and HAProxy's configuration needs the ports the instances report
 * on their first output line. Shutdown takes them down in reverse. Tests can then kill, stop and
 * restart single parts; a restarted instance has a new port, which is passed to the running
 * HAProxy through its command socket. The same socket supplies the state and connection counts,
 * while psql runs the queries.
 */
#include "cluster.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace Tessellon::ClusterTesting {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A file that is missing or cannot be opened reads as an empty string, so callers need no check of
// their own.
std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Tail(const std::filesystem::path& file, std::size_t lines) {
  const std::string text = ReadFile(file);
  std::size_t at = text.size();
  // Goes back over one newline more than `lines`, because the first one found usually ends the
  // last line. For "a\nb\nc\n" and 2 lines the newlines at 5, 3 and 1 are passed and "b\nc\n" is
  // returned. Text without a final newline gives one line more.
  for (std::size_t k = 0; k <= lines; ++k) {
    if (at == 0) return text;
    at = text.rfind('\n', at - 1);
    if (at == std::string::npos) return text;
  }
  return text.substr(at + 1);
}

std::filesystem::path PostgresBin() {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  // The error code keeps a missing folder from throwing here; the list stays empty and the clearer
  // message below is used.
  for (const auto& entry : std::filesystem::directory_iterator("/usr/lib/postgresql", error))
    if (std::filesystem::exists(entry.path() / "bin" / "initdb")) found.push_back(entry.path());
  if (found.empty()) throw std::runtime_error("PostgreSQL's initdb is not installed");
  // Compared as numbers, since as text "9" would sort after "15" and the older version would be
  // chosen.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::stoi(a.filename().string()) < std::stoi(b.filename().string());
  });
  return found.back() / "bin";
}

std::string Program(const std::string& name) {
  // ChildProcess uses execv, which does not search PATH, so the full path has to be found here.
  for (const char* folder : {"/usr/bin", "/usr/sbin", "/usr/local/bin", "/usr/local/sbin"}) {
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    if (access(path.c_str(), X_OK) == 0) return path.string();
  }
  throw std::runtime_error(name + " is not installed (bash scripts/setup)");
}

// Repeats `test` until it holds, at most `limit`, a pause of `step` between tries.
template <typename Test>
bool Poll(Test test, std::chrono::milliseconds limit, std::chrono::milliseconds step = 50ms) {
  const auto deadline = Clock::now() + limit;
  // The test runs at least once, and the time is checked only between tries, so a slow test can
  // take the whole beyond `limit`.
  for (;;) {
    if (test()) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(step);
  }
}

void MakeFolder(const std::filesystem::path& folder, bool forService) {
  std::filesystem::create_directory(folder);
  // Sets the exact mode whatever the umask. Only root has to hand the folder over: otherwise the
  // service account is the test's own.
  chmod(folder.c_str(), 0700);
  if (forService && getuid() == 0 &&
      chown(folder.c_str(), ServiceAccount().uid, ServiceAccount().gid) != 0)
    throw std::runtime_error("cannot give " + folder.string() + " to the service account");
}

std::vector<std::string> SplitCsv(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, ',')) fields.push_back(field);
  // An empty field between commas is kept, but one after the last comma is not: "a,,b," gives "a",
  // "" and "b". StatRow allows for rows shorter than the header.
  return fields;
}

}  // namespace

Cluster::Cluster(Options options) : _options(std::move(options)) {
  if (_options.instances < 1) throw std::invalid_argument("a cluster needs an instance");
  // Under /tmp rather than the run's private TMPDIR: the databases' account must reach it.
  char pattern[] = "/tmp/tessellon-cluster.XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  _folder = pattern;
  // mkdtemp makes the folder for its owner alone; 0711 lets the service account pass through to
  // its own subfolder without listing this one.
  chmod(_folder.c_str(), 0711);
  try {
    const std::filesystem::path bin = PostgresBin();
    MakeFolder(_folder / "pg", true);
    const std::string user = ServiceAccount().name;
    if (RunToEnd({(bin / "initdb").string(), "-D", (_folder / "pg" / "data").string(), "-A",
                  "trust", "-U", user, "--no-sync", "-E", "UTF8"},
                 _folder / "initdb.log", true) != 0)
      throw std::runtime_error("initdb failed:\n" + ReadFile(_folder / "initdb.log"));
    StartPostgres();
    if (RunToEnd(
            {(bin / "createdb").string(), "-h", (_folder / "pg").string(), "-U", user, "tessellon"},
            _folder / "pg.log", false) != 0)
      throw std::runtime_error("createdb failed:\n" + Tail(_folder / "pg.log", 20));
    // A host that is a folder makes the client use the Unix socket in it; PostgreSQL listens on no
    // TCP port.
    _database = "postgresql:///tessellon?host=" + (_folder / "pg").string() + "&user=" + user;

    MakeFolder(_folder / "redis", true);
    StartRedis();
    // Asks the server program whether it knows --redis, so that StartInstance passes the option
    // only then. The .txt ending keeps the help text out of Logs().
    RunToEnd({TESSELLON_SERVER_PATH, "--help"}, _folder / "help.txt", false);
    _redisOption = ReadFile(_folder / "help.txt").find("--redis") != std::string::npos;

    _instances.resize(static_cast<std::size_t>(_options.instances));
    // _haproxy is still empty here, so StartInstance only records the ports; StartHaproxy then
    // writes them into the configuration.
    for (int k = 1; k <= Instances(); ++k) StartInstance(k);
    StartHaproxy();
    for (int k = 1; k <= Instances(); ++k)
      if (!AwaitInstanceState(k, "UP"))
        throw std::runtime_error("HAProxy does not see instance " + std::to_string(k) + " up");
  } catch (const std::exception& error) {
    // The logs are read before Shutdown deletes them. Shutdown is called by hand because a
    // constructor that throws gets no destructor call.
    const std::string logs = Logs();
    Shutdown();
    throw std::runtime_error(std::string("the cluster did not start: ") + error.what() + "\n" +
                             logs);
  }
}

Cluster::~Cluster() {
  Shutdown();
}

void Cluster::Shutdown() {
  // Also runs after a partial start, so any of the processes may be absent. Those that are only
  // reset end by SIGKILL in their destructor. The clients go before the databases they use.
  _haproxy.reset();
  for (auto& instance : _instances) instance.process.reset();
  _instances.clear();
  _background.clear();
  if (_redis) _redis->Stop(SIGTERM);
  _redis.reset();
  if (_postgres) _postgres->Stop(SIGQUIT);  // immediate: nothing is kept
  _postgres.reset();
  std::error_code ignored;
  // Setting TESSELLON_KEEP_CLUSTER leaves the folder, with its logs and data, for inspection.
  if (!_folder.empty() && !std::getenv("TESSELLON_KEEP_CLUSTER"))
    std::filesystem::remove_all(_folder, ignored);
  _folder.clear();
}

std::string Cluster::Url() const {
  return "ws://127.0.0.1:" + std::to_string(_port) + "/play";
}

unsigned short Cluster::InstancePort(int k) const {
  // Instances count from 1. Any k outside the range, 0 included, makes at() throw.
  return _instances.at(static_cast<std::size_t>(k - 1)).port;
}

bool Cluster::InstanceRunning(int k) {
  auto& process = _instances.at(static_cast<std::size_t>(k - 1)).process;
  return process && process->Running();
}

void Cluster::KillInstance(int k) {
  auto& process = _instances.at(static_cast<std::size_t>(k - 1)).process;
  // The ended process object stays in place, so InstanceRunning answers false and StartInstance
  // may be called for the same k.
  if (process) process->Stop(SIGKILL);
}

int Cluster::StopInstance(int k) {
  auto& process = _instances.at(static_cast<std::size_t>(k - 1)).process;
  // An instance that needs more than 20 seconds is killed and normally gives 137; -1 also stands
  // for one that was never started.
  return process ? process->Stop(SIGTERM, 20s) : -1;
}

void Cluster::StartInstance(int k) {
  Instance& instance = _instances.at(static_cast<std::size_t>(k - 1));
  if (instance.process && instance.process->Running())
    throw std::logic_error("instance " + std::to_string(k) + " still runs");
  // Each start gets a new data folder, such as instance2-1 and then instance2-2, so a restarted
  // instance finds no local files from before. The log is shared by all its starts and appended
  // to.
  ++instance.generation;
  const std::string name = "instance" + std::to_string(k);
  const auto data = _folder / (name + "-" + std::to_string(instance.generation));
  MakeFolder(data, false);
  std::vector<std::string> argv = {TESSELLON_SERVER_PATH,
                                   "--port",
                                   "0",
                                   "--data",
                                   data.string(),
                                   "--db",
                                   _database,
                                   "--password-cost",
                                   "minimum",
                                   "--move-clock",
                                   "30",
                                   "--grace",
                                   "30"};
  if (_redisOption)
    argv.insert(argv.end(), {"--redis", "unix:" + (_folder / "redis" / "redis.sock").string(),
                             "--instance", name});
  argv.insert(argv.end(), _options.serverArguments.begin(), _options.serverArguments.end());
  instance.process = std::make_unique<ChildProcess>(
      ChildProcess::Options{argv, _folder / (name + ".log"), true, false, std::nullopt});
  const auto line = instance.process->FirstLine(20s);
  const auto colon = line ? line->rfind(':') : std::string::npos;
  const auto slash = line ? line->find("/play") : std::string::npos;
  if (colon == std::string::npos || slash == std::string::npos || slash < colon)
    throw std::runtime_error(name + " did not start:\n" + Logs());
  instance.port =
      static_cast<unsigned short>(std::stoi(line->substr(colon + 1, slash - colon - 1)));
  // Only a restart comes here. HAProxy still has the old port and must be told the new one before
  // its checks can find the instance up.
  if (_haproxy) {
    const std::string said = Haproxy("set server instances/" + name + " addr 127.0.0.1 port " +
                                     std::to_string(instance.port));
    if (said.find("changed") == std::string::npos && said.find("no need") == std::string::npos)
      throw std::runtime_error("HAProxy did not take the new address of " + name + ": " + said);
    if (!AwaitInstanceState(k, "UP"))
      throw std::runtime_error("HAProxy does not see " + name + " up again:\n" + Logs());
  }
}

void Cluster::StartPostgres() {
  const std::filesystem::path bin = PostgresBin();
  // Needs the data folder made by initdb. Turning fsync off saves time and costs nothing here, as
  // the data need not survive a crash of the machine.
  _postgres = std::make_unique<ChildProcess>(ChildProcess::Options{
      {(bin / "postgres").string(), "-D", (_folder / "pg" / "data").string(), "-c",
       "listen_addresses=", "-k", (_folder / "pg").string(), "-c", "fsync=off"},
      _folder / "pg.log",
      false,
      true,
      std::nullopt});
  const bool ready = Poll(
      [&] {
        // A running process may not accept connections yet, so pg_isready has to succeed too. Its
        // output goes to a separate log, which keeps failed tries out of pg.log.
        return _postgres->Running() &&
               RunToEnd({(bin / "pg_isready").string(), "-q", "-h", (_folder / "pg").string(), "-U",
                         ServiceAccount().name, "-d", "postgres"},
                        _folder / "pg_isready.log", false, 5s) == 0;
      },
      30s, 100ms);
  if (!ready)
    throw std::runtime_error("PostgreSQL did not start:\n" + Tail(_folder / "pg.log", 30));
}

void Cluster::StopPostgres() {
  // Unlike the SIGQUIT in Shutdown, this closes the database in order, so StartPostgres can open
  // the same data again.
  if (_postgres) _postgres->Stop(SIGINT, 30s);  // fast shutdown
  _postgres.reset();
}

void Cluster::StartRedis() {
  const auto socket = _folder / "redis" / "redis.sock";
  // Port 0 turns TCP off, and with neither snapshots nor an append-only file nothing is saved:
  // after RestartRedis the store is empty.
  _redis = std::make_unique<ChildProcess>(ChildProcess::Options{
      {Program("redis-server"), "--port", "0", "--unixsocket", socket.string(), "--unixsocketperm",
       "700", "--save", "", "--appendonly", "no", "--dir", (_folder / "redis").string()},
      _folder / "redis.log",
      false,
      true,
      std::nullopt});
  const std::string cli = Program("redis-cli");
  const bool ready = Poll(
      [&] {
        return _redis->Running() && RunToEnd({cli, "-s", socket.string(), "ping"},
                                             _folder / "redis-cli.log", false, 5s) == 0;
      },
      20s, 50ms);
  if (!ready) throw std::runtime_error("Redis did not start:\n" + Tail(_folder / "redis.log", 30));
}

void Cluster::RestartRedis() {
  // The old process must be gone first, because the new one uses the same socket path.
  if (_redis) _redis->Stop(SIGTERM);
  _redis.reset();
  StartRedis();
}

void Cluster::StartHaproxy() {
  // The listening socket is made here, on a port the kernel picks, and handed to HAProxy: no
  // other program can take that port in between.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1024) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (listener >= 0) close(listener);
    throw std::runtime_error("no loopback port for HAProxy");
  }
  // The port was left at 0 for bind; getsockname has replaced it with the one the kernel chose.
  _port = ntohs(address.sin_port);

  std::string servers;
  // These names must match the ones StartInstance and StatRow use to address a server in HAProxy.
  for (int k = 1; k <= Instances(); ++k)
    servers += "    server instance" + std::to_string(k) +
               " 127.0.0.1:" + std::to_string(InstancePort(k)) + " check\n";
  std::string config = ReadFile(TESSELLON_HAPROXY_TEMPLATE);
  const auto fill = [&config](const std::string& name, const std::string& value) {
    // Replaces every occurrence. The search resumes at the start of the inserted value, so a value
    // containing its own placeholder would never let the loop end.
    for (auto at = config.find(name); at != std::string::npos; at = config.find(name, at))
      config.replace(at, name.size(), value);
  };
  fill("@SERVERS@\n", servers);
  fill("@FOLDER@", _folder.string());
  fill("@NAME@", "haproxy");
  // The number in "fd@" is valid in HAProxy only because inheritedFd keeps the descriptor open at
  // the same number.
  fill("@BIND@", "fd@" + std::to_string(listener));
  fill("@MAX_CONNECTIONS@", "2000");
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // HAProxy reads it.
  std::ofstream(_folder / "haproxy.cfg") << config;
  // With -db HAProxy stays in the foreground, so the process started here is the one that is
  // watched and stopped.
  _haproxy = std::make_unique<ChildProcess>(
      ChildProcess::Options{{Program("haproxy"), "-db", "-f", (_folder / "haproxy.cfg").string()},
                            _folder / "haproxy.log",
                            false,
                            false,
                            listener});
  // HAProxy now holds the socket. A copy left open here would keep the port listening after
  // HAProxy ends.
  close(listener);
  if (!Poll([&] { return _haproxy->Running() && !Haproxy("show info").empty(); }, 20s))
    throw std::runtime_error("HAProxy did not start");
}

std::string Cluster::Haproxy(const std::string& command) const {
  const auto path = (_folder / "haproxy.sock").string();
  const int connection = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path must leave room for the closing zero, which the zeroed address already holds. Every
  // failure before an answer gives an empty string.
  if (connection < 0 || path.size() >= sizeof address.sun_path) {
    if (connection >= 0) close(connection);
    return {};
  }
  path.copy(address.sun_path, path.size());
  // Bounded: HAProxy answers its socket at once, or the answer is taken as none.
  timeval limit{5, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  std::string answer;
  if (connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string line = command + "\n";
    if (write(connection, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
      char chunk[4096];
      // HAProxy closes the connection after answering a single command, so reading to the end
      // collects the whole answer. A timeout ends the loop too, and what has arrived by then is
      // returned.
      for (ssize_t got; (got = read(connection, chunk, sizeof chunk)) > 0;)
        answer.append(chunk, static_cast<std::size_t>(got));
    }
  }
  close(connection);
  return answer;
}

std::optional<std::vector<std::string>> Cluster::StatRow(int k) {
  std::stringstream stat(Haproxy("show stat"));
  std::string line;
  std::vector<std::string> header;
  const std::string name = "instance" + std::to_string(k);
  while (std::getline(stat, line)) {
    // The header line comes first and starts with "# ". With "# pxname,svname,scur" and the row
    // "instances,instance1,3" the result is "pxname=instances", "svname=instance1" and "scur=3".
    if (line.rfind("# ", 0) == 0) {
      header = SplitCsv(line.substr(2));
      continue;
    }
    auto fields = SplitCsv(line);
    if (fields.size() > 1 && fields[0] == "instances" && fields[1] == name) {
      // Header names first, so that columns are found by name.
      std::vector<std::string> row;
      for (std::size_t c = 0; c < header.size(); ++c)
        row.push_back(header[c] + "=" + (c < fields.size() ? fields[c] : ""));
      return row;
    }
  }
  return std::nullopt;
}

std::string Cluster::InstanceState(int k) {
  const auto row = StatRow(k);
  // No answer or no such row gives an empty state, which AwaitInstanceState treats as not there
  // yet and asks again.
  if (!row) return {};
  for (const auto& field : *row)
    if (field.rfind("status=", 0) == 0) {
      std::string state = field.substr(7);
      // "UP 1/2" while a state changes: the word is what counts.
      return state.substr(0, state.find(' '));
    }
  return {};
}

int Cluster::InstanceConnections(int k) {
  const auto row = StatRow(k);
  // -1 means unknown, which keeps it apart from an instance with 0 connections.
  if (!row) return -1;
  for (const auto& field : *row)
    if (field.rfind("scur=", 0) == 0) return std::stoi(field.substr(5));
  return -1;
}

bool Cluster::AwaitInstanceState(int k, const std::string& state, std::chrono::milliseconds limit) {
  return Poll([&] { return InstanceState(k) == state; }, limit);
}

std::string Cluster::Query(const std::string& sql) {
  // RunToEnd appends, so each query needs a file of its own. It receives both the rows and the
  // error text, and is removed before a failure is thrown. With -At a query for the number 3
  // returns "3\n".
  const auto out = _folder / ("query-" + std::to_string(++_queries) + ".txt");
  const int status = RunToEnd(
      {(PostgresBin() / "psql").string(), "-X", "-q", "-At", "-v", "ON_ERROR_STOP=1", "-h",
       (_folder / "pg").string(), "-U", ServiceAccount().name, "-d", "tessellon", "-c", sql},
      out, false, 30s);
  std::string rows = ReadFile(out);
  std::filesystem::remove(out);
  if (status != 0) throw std::runtime_error("psql failed (" + sql + "): " + rows);
  return rows;
}

void Cluster::RunInBackground(const std::string& sql) {
  // Returns without waiting for the statement. Its outcome is only in background.log, and the
  // client is kept until Shutdown, which kills it if it still runs.
  _background.push_back(std::make_unique<ChildProcess>(ChildProcess::Options{
      {(PostgresBin() / "psql").string(), "-X", "-q", "-h", (_folder / "pg").string(), "-U",
       ServiceAccount().name, "-d", "tessellon", "-c", sql},
      _folder / "background.log",
      false,
      false,
      std::nullopt}));
}

std::string Cluster::Logs() const {
  std::string all;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(_folder, error)) {
    // Takes only the .log files, which leaves out the configuration, the help text and query
    // results.
    if (entry.path().extension() != ".log") continue;
    all += "--- " + entry.path().filename().string() + " (last lines)\n" + Tail(entry.path(), 40);
  }
  return all;
}

}  // namespace Tessellon::ClusterTesting
