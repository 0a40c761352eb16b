#pragma once
// A whole online service for one test suite, as real processes on this machine: PostgreSQL
// (initdb in a fresh folder, a Unix socket there and no TCP), Redis (a Unix socket), N
// tessellon-server instances on free loopback ports and HAProxy in front of them, configured
// from server/cluster/haproxy.cfg.in. The test kills and restarts its parts; everything stops
// when the Cluster goes, and dies with the test process if that crashes.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"

namespace Tessellon::ClusterTesting {

class Cluster {
 public:
  struct Options {
    int instances = 2;
    // Given to every instance after the cluster's own (database, Redis, short clocks).
    std::vector<std::string> serverArguments;
  };

  // Starts everything and waits until HAProxy sees every instance up; throws
  // std::runtime_error (with the logs) when a part does not start within its time.
  explicit Cluster(Options options);
  ~Cluster();
  Cluster(const Cluster&) = delete;
  Cluster& operator=(const Cluster&) = delete;

  // HAProxy's address for players: ws://127.0.0.1:PORT/play.
  std::string Url() const;
  unsigned short Port() const { return _port; }
  int Instances() const { return static_cast<int>(_instances.size()); }
  // Whether the server takes --redis (the instances then share presence, queue and events).
  bool SharedThroughRedis() const { return _redisOption; }

  // Instances are numbered from 1.
  unsigned short InstancePort(int k) const;
  bool InstanceRunning(int k);
  // SIGKILL, as a machine that is lost: nothing of the instance's is said to anyone.
  void KillInstance(int k);
  // SIGTERM: the instance drains and ends; its exit status.
  int StopInstance(int k);
  // A new process in the place of instance k (fresh port, HAProxy told), once HAProxy has it up.
  void StartInstance(int k);

  // HAProxy's state of the instance ("UP", "DOWN", "MAINT"...), and its connections now.
  std::string InstanceState(int k);
  int InstanceConnections(int k);
  // Waits until HAProxy holds the instance in that state; false after `limit`.
  bool AwaitInstanceState(int k, const std::string& state,
                          std::chrono::milliseconds limit = std::chrono::seconds(20));

  // PostgreSQL's fast shutdown (every session ended), then a start on the same socket.
  void StopPostgres();
  void StartPostgres();
  // Redis stopped (SIGTERM) and started again, empty, on the same socket.
  void RestartRedis();

  // One SQL statement through psql; its rows, "|" between fields, one line a row.
  std::string Query(const std::string& sql);
  // Starts a psql session that runs `sql` (e.g. a lock held by pg_sleep) beside the test; it
  // ends with the Cluster, or with the backends ended by Query(pg_terminate_backend(...)).
  void RunInBackground(const std::string& sql);

  // The last lines of every part's log, for a failure's message.
  std::string Logs() const;

 private:
  struct Instance {
    std::unique_ptr<ChildProcess> process;
    unsigned short port = 0;
    int generation = 0;
  };
  void Shutdown();
  void StartRedis();
  void StartHaproxy();
  std::string Haproxy(const std::string& command) const;
  std::optional<std::vector<std::string>> StatRow(int k);

  Options _options;
  std::filesystem::path _folder;
  std::string _database;
  bool _redisOption = false;
  std::unique_ptr<ChildProcess> _postgres, _redis, _haproxy;
  std::vector<std::unique_ptr<ChildProcess>> _background;
  std::vector<Instance> _instances;
  unsigned short _port = 0;
  int _queries = 0;
};

}  // namespace Tessellon::ClusterTesting
