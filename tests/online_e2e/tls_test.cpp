// The connection over TLS: the client checks the server's certificate and its name against
// the authorities it trusts. The authority, the server's key and its certificates are made at
// test time in a fresh folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "online_client/online_session.h"
#include "platform/event_bus.h"
#include "server_process.h"

extern char** environ;

namespace Corvanta::Tessellon::Testing {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
namespace fs = std::filesystem;

// Runs openssl with `arguments`; true when it succeeded.
bool OpenSsl(std::vector<std::string> arguments) {
  // The program's name is argv[0] by convention. It goes in before the pointers below are taken,
  // as a later change to the vector could leave them dangling.
  arguments.insert(arguments.begin(), "openssl");
  std::vector<char*> argv;
  for (std::string& word : arguments) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawnp(&pid, "openssl", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // waitpid is reached only if the program was started, and an openssl ended by a signal counts as
  // failed, like one with a non-zero exit code.
  return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
         WEXITSTATUS(status) == 0;
}

// One authority signs two certificates for the same server key, so the tests differ in one thing
// at a time: the name in the certificate or the authorities the client is given.
class TlsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tessellon-tls-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    _folder = pattern;
    const std::string ec = "ec", curve = "ec_paramgen_curve:prime256v1";
    // The authority signs itself. -nodes leaves its key without a passphrase, so that no openssl
    // call stops to ask for one.
    ASSERT_TRUE(OpenSsl({"req", "-x509", "-newkey", ec, "-pkeyopt", curve, "-nodes", "-keyout",
                         Path("ca.key"), "-out", Path("ca.pem"), "-days", "2", "-subj",
                         "/CN=Tessellon test authority"}));
    ASSERT_TRUE(
        OpenSsl({"req", "-newkey", ec, "-pkeyopt", curve, "-nodes", "-keyout", Path("server.key"),
                 "-out", Path("server.csr"), "-subj", "/CN=localhost"}));
    // Both certificates come from the same request and keep its subject CN=localhost; they differ
    // only in the alternative name. Refusing other.pem therefore shows that the alternative name
    // decides.
    ASSERT_TRUE(Sign("localhost.pem", "subjectAltName=DNS:localhost"));
    ASSERT_TRUE(Sign("other.pem", "subjectAltName=DNS:other.example"));
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(_folder, error);
  }

  std::string Path(const std::string& name) const { return (_folder / name).string(); }
  bool Sign(const std::string& certificate, const std::string& names) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before openssl reads it.
    std::ofstream(_folder / (certificate + ".ext")) << names << "\n";
    return OpenSsl({"x509", "-req", "-in", Path("server.csr"), "-CA", Path("ca.pem"), "-CAkey",
                    Path("ca.key"), "-CAcreateserial", "-out", Path(certificate), "-days", "2",
                    "-extfile", Path(certificate + ".ext")});
  }

  // Registers over wss://localhost on a server with `certificate`; the answer.
  std::optional<Online::OnlineSession::Answer> RegisterOver(const std::string& certificate,
                                                            std::optional<fs::path> authorities) {
    ServerProcess server({"--tls-cert", Path(certificate), "--tls-key", Path("server.key")});
    Platform::EventBus bus;
    Online::OnlineSession::Options options;
    options.connection.address =
        *Online::ParseServerAddress("wss://localhost:" + std::to_string(server.Port()) + "/play");
    options.connection.authorities = std::move(authorities);
    // The first retry lies beyond the 20-second wait below, so the answer comes from a single
    // attempt at the connection.
    options.connection.firstRetry = 60s;
    // The session is given a pointer to the bus, which is declared earlier and so outlives it.
    options.bus = &bus;
    Online::OnlineSession session(std::move(options));
    session.Start();
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Online::OnlineSession::Answer> answer;
    session.Register("carol", "secret-pass", false, [&](const Online::OnlineSession::Answer& a) {
      std::lock_guard lock(mutex);
      answer = a;
      done.notify_all();
    });
    std::unique_lock lock(mutex);
    // The predicate also covers an answer that came before the wait began. On a time-out the
    // result stays empty, which the tests tell apart from a refusal by asserting that there is an
    // answer.
    done.wait_for(lock, 20s, [&] { return answer.has_value(); });
    return answer;
  }

  fs::path _folder;
};

TEST_F(TlsTest, ACertificateOfATrustedAuthorityForTheServersNameIsTaken) {
  // The control case: right authority and right name. It shows that the refusals below are not due
  // to the server or its key.
  const auto answer = RegisterOver("localhost.pem", Path("ca.pem"));
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok) << answer->message;
}

TEST_F(TlsTest, ACertificateOfAnAuthorityNotTrustedIsRefused) {
  // The system's authorities do not know the test's.
  const auto answer = RegisterOver("localhost.pem", std::nullopt);
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->code, Online::Codes::kUnreachable);
  // The code alone says only that the server was not reached; the text shows that the check of the
  // certificate was the cause.
  EXPECT_THAT(answer->message, HasSubstr("certificate verify failed"));
}

TEST_F(TlsTest, ACertificateForAnotherNameIsRefused) {
  // The authority is trusted here, so only the name can be at fault.
  const auto answer = RegisterOver("other.pem", Path("ca.pem"));
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->code, Online::Codes::kUnreachable);
  EXPECT_THAT(answer->message, HasSubstr("certificate verify failed"));
}

}  // namespace
}  // namespace Corvanta::Tessellon::Testing
