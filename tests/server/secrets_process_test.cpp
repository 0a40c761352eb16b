// What a server keeps and writes: passwords and tokens never in its log or database in the
// clear; TLS with a certificate that a client verifies.
#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "match_helpers.h"
#include "secrets.h"

namespace Tessellon::ServerTesting {
namespace {

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every file the server wrote in its folder (the database, its journal, the log), as one text.
std::string EverythingWritten(const ServerProcess& server) {
  std::string all;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(server.Folder())) {
    if (entry.is_regular_file()) all += Contents(entry.path());
  }
  return all;
}

TEST(SecretsProcessTest, PasswordsAndTokensAreNeverWrittenInTheClear) {
  ASSERT_GE(sodium_init(), 0);
  ServerProcess server;
  const std::string password = "Zq8-unusual-PASS";
  std::string token;
  std::string rememberedToken;
  {
    TestClient client(server.Port());
    token = client.Join("keeper", password)["Token"];
    client.Request("LogOut");
    const json again = client.Request(
        "LogIn", {{"UserName", "keeper"}, {"Password", password}, {"Remember", true}});
    ASSERT_EQ(again["type"], "LoggedIn");
    rememberedToken = again["body"]["Token"];
    // A wrong password and a forged token are not written either.
    TestClient other(server.Port());
    other.Request("Hello", {{"Version", 1}});
    other.Request("LogIn", {{"UserName", "keeper"}, {"Password", "Wrong-" + password}});
    other.Request("LogInWithToken", {{"Token", "forged-" + token}});
  }
  // Everything reaches the files once the server has stopped.
  ASSERT_EQ(server.Stop(), 0);
  const std::string written = EverythingWritten(server);
  ASSERT_NE(written.find("keeper"), std::string::npos) << "the account is there";
  EXPECT_NE(written.find(Server::TokenHash(rememberedToken)), std::string::npos)
      << "the remembered session is kept, by its hash";
  for (const std::string& secret : {password, token, rememberedToken}) {
    EXPECT_EQ(written.find(secret), std::string::npos) << "found in the clear: " << secret;
  }
  EXPECT_EQ(written.find("Wrong-"), std::string::npos);
  EXPECT_EQ(written.find("forged-"), std::string::npos);
  EXPECT_EQ(written.find(Server::TokenHash(token)), std::string::npos)
      << "a logged-out session is gone";
}

// A CA and a server certificate for "localhost", made for this test with the openssl tool.
class TlsTest : public testing::Test {
 protected:
  void SetUp() override {
    _folder = FreshFolder("tls");
    const std::string f = _folder.string();
    const std::string script =
        "set -e; cd '" + f +
        "'; openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 "
        "-subj /CN=tessellon-test-ca 2>/dev/null; "
        "openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr "
        "-subj /CN=localhost 2>/dev/null; "
        "printf 'subjectAltName=DNS:localhost\\n' > ext.cnf; "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
        "-out server.pem -days 2 -extfile ext.cnf 2>/dev/null";
    ASSERT_EQ(std::system(("bash -c \"" + script + "\"").c_str()), 0);
  }
  void TearDown() override { std::filesystem::remove_all(_folder); }
  std::filesystem::path _folder;
};

TEST_F(TlsTest, AClientThatVerifiesTheCertificatePlaysOverWss) {
  ServerProcess server({"--tls-cert", (_folder / "server.pem").string(), "--tls-key",
                        (_folder / "server.key").string()});
  const std::string ca = (_folder / "ca.pem").string();
  TestClient alice(server.Port(), ca);
  TestClient bob(server.Port(), ca);
  Pairing pairing = Pair(alice, "alice", bob, "bobby", 4);
  Draw(pairing, 0, 1);
  // A client that trusts another authority refuses the server.
  const std::string stranger = (_folder / "server.pem").string();
  EXPECT_THROW(TestClient(server.Port(), stranger), std::runtime_error);
  // And one that expects another name.
  EXPECT_THROW(TestClient(server.Port(), ca, "elsewhere.example"), std::runtime_error);
  // Plain ws to a wss port gets nowhere.
  EXPECT_THROW(TestClient(server.Port()), std::runtime_error);
  Draw(pairing, 4, 5);
}

}  // namespace
}  // namespace Tessellon::ServerTesting
