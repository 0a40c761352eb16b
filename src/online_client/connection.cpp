/*
 * Runs a WebSocket client as two coroutines on one io_context, driven by one thread. Run makes the
 * attempts: Plain or Secure builds the stream, Reach connects it, and Talk does the WebSocket
 * handshake and then reads until an error is thrown back to Run, which waits and tries again. Tick
 * runs beside it on its own timer. The public methods post their work to that thread, so apart
 * from the atomic state nothing needs a lock. Once Stop has ended a started connection, its
 * io_context stays stopped and Start does nothing.
 */
#include "online_client/connection.h"

// Boost 1.74's awaitable uses std::exchange without including <utility>.
#include <utility>

#include <algorithm>
#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/redirect_error.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <thread>

namespace Corvanta::Tessellon::Online {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using boost::system::error_code;

std::string Describe(const error_code& ec) {
  if (ec == websocket::error::closed) return "the server closed the connection";
  if (ec == beast::error::timeout) return "the server did not answer in time";
  if (ec == websocket::error::message_too_big) return "the server sent a message that is too large";
  return ec.message();
}

// Tells a numeric IP address from a host name; the error_code overload reports a failed parse
// instead of throwing.
bool IsAddress(const std::string& host) {
  error_code ec;
  asio::ip::make_address(host, ec);
  return !ec;
}

}  // namespace

// One connected WebSocket and its queue of messages to write; the write in flight keeps it
// alive after the connection has ended.
struct Link {
  // Virtual because the plain and the TLS stream are different types, while Impl holds whichever
  // is in use through one pointer.
  virtual ~Link() = default;
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
};

template <class Ws>
struct LinkOf final : Link, std::enable_shared_from_this<LinkOf<Ws>> {
  explicit LinkOf(std::shared_ptr<Ws> stream) : ws(std::move(stream)) {}

  void Send(std::string text) override {
    outbox.push_back(std::move(text));
    WriteNext();
  }
  void Close() override {
    closed = true;
    error_code ec;
    // Skips the WebSocket closing handshake: pending reads and writes fail at once, which is what
    // gets Talk out of its loop. Errors are ignored, since Run closes the link again after a
    // cancelled attempt.
    beast::get_lowest_layer(*ws).socket().shutdown(tcp::socket::shutdown_both, ec);
    beast::get_lowest_layer(*ws).close();
  }
  void WriteNext() {
    // A WebSocket stream allows one async_write at a time, so later texts wait in the outbox until
    // the handler calls back here.
    if (writing || closed || outbox.empty()) return;
    writing = true;
    // The buffer only points into the front string, so that string is popped after the write has
    // finished; push_back on a deque leaves it in place meanwhile.
    ws->async_write(asio::buffer(outbox.front()),
                    [self = this->shared_from_this()](error_code ec, std::size_t) {
                      self->writing = false;
                      if (ec) return;  // the read side meets the failure and ends the link
                      self->outbox.pop_front();
                      self->WriteNext();
                    });
  }

  std::shared_ptr<Ws> ws;
  std::deque<std::string> outbox;
  bool writing = false;
  bool closed = false;
};

struct Connection::Impl {
  Impl(Options o, Events e) : options(std::move(o)), events(std::move(e)), retry(io), ticker(io) {}

  asio::awaitable<void> Tick() {
    while (!stopping) {
      // Counted from the end of the previous tick, so the time spent in the event adds to the
      // interval.
      ticker.expires_after(options.tickInterval);
      error_code ec;
      co_await ticker.async_wait(asio::redirect_error(asio::use_awaitable, ec));
      if (!stopping && events.tick) events.tick();
    }
  }

  void SetState(ConnectionState value, const std::string& reason) {
    // Stored before the event runs, so a handler told of Connected can already call Send and be
    // accepted.
    state.store(value);
    if (!stopping && events.stateChanged) events.stateChanged(value, reason);
  }

  asio::awaitable<void> Run() {
    std::chrono::milliseconds delay = options.firstRetry;
    while (!stopping) {
      SetState(ConnectionState::Connecting, {});
      std::string reason = "the server closed the connection";
      bool reached = false;
      try {
        if (options.address.secure)
          co_await Secure(reached);
        else
          co_await Plain(reached);
      } catch (const boost::system::system_error& e) {
        reason = Describe(e.code());
      } catch (const std::exception& e) {
        reason = e.what();
      }
      if (link) link->Close();
      link.reset();
      // After a failure in Reach this function still refers to a resolver that is gone, so it is
      // cleared before the coroutine next suspends and a posted Stop or Drop could call it.
      cancelAttempt = nullptr;
      // Stop has already cancelled the timer by now; a wait begun here would hold up its join for
      // the whole pause.
      if (stopping) break;
      SetState(ConnectionState::Disconnected, reason);
      if (reached) delay = options.firstRetry;
      // With the default options, repeated failures wait 500, 1000, 2000, 4000, 8000 and then
      // 15000 ms. A Drop asking for 10000 when the delay is 500 gives one wait of 10000, and the
      // next delay is 1000.
      retry.expires_after(std::max(delay, pause));
      pause = std::chrono::milliseconds(0);
      error_code ec;
      // RetryNow and Stop end this wait by cancelling the timer; the abort lands in ec instead of
      // being thrown, and the loop condition decides what follows.
      co_await retry.async_wait(asio::redirect_error(asio::use_awaitable, ec));
      delay = std::min(delay * 2, options.lastRetry);
    }
    state.store(ConnectionState::Disconnected);
  }

  // Resolves the address and reaches the server; `stream` is the TCP layer to connect.
  asio::awaitable<void> Reach(beast::tcp_stream& stream) {
    auto executor = co_await asio::this_coro::executor;
    tcp::resolver resolver(executor);
    cancelAttempt = [&resolver, &stream] {
      resolver.cancel();
      stream.close();
    };
    // The deadline starts before the name is resolved and is shared by the TCP connect and the TLS
    // handshake: if resolving takes 2000 of 5000 ms, 3000 remain for both.
    stream.expires_after(options.connectTimeout);
    auto endpoints = co_await resolver.async_resolve(options.address.host, options.address.port,
                                                     asio::use_awaitable);
    // A stop that comes when the resolver has already finished cancels nothing, and closing an
    // unopened stream would not prevent the connect below.
    if (stopping) throw boost::system::system_error(asio::error::operation_aborted);
    co_await stream.async_connect(endpoints, asio::use_awaitable);
    // The resolver ends with this coroutine, so from here on only the stream may be captured.
    cancelAttempt = [&stream] { stream.close(); };
  }

  asio::awaitable<void> Plain(bool& reached) {
    auto executor = co_await asio::this_coro::executor;
    auto ws = std::make_shared<websocket::stream<beast::tcp_stream>>(executor);
    co_await Reach(beast::get_lowest_layer(*ws));
    co_await Talk(ws, reached);
  }

  asio::awaitable<void> Secure(bool& reached) {
    auto executor = co_await asio::this_coro::executor;
    ssl::context context(ssl::context::tls_client);
    context.set_verify_mode(ssl::verify_peer);
    // A bundle that cannot be loaded throws, which ends the attempt with that reason; the next
    // attempt reads the file anew.
    if (options.authorities)
      context.load_verify_file(options.authorities->string());
    else
      context.set_default_verify_paths();
    using Stream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
    auto ws = std::make_shared<Stream>(executor, context);
    const std::string& host = options.address.host;
    // The name the certificate must carry, also sent as the server name (SNI).
    ws->next_layer().set_verify_callback(ssl::host_name_verification(host));
    // SNI carries host names only, so a numeric address is left out.
    if (!IsAddress(host) &&
        !SSL_set_tlsext_host_name(ws->next_layer().native_handle(), host.c_str()))
      throw std::runtime_error("the server name " + host + " cannot be used for TLS");
    co_await Reach(beast::get_lowest_layer(*ws));
    co_await ws->next_layer().async_handshake(ssl::stream_base::client, asio::use_awaitable);
    co_await Talk(ws, reached);
  }

  template <class Ws>
  asio::awaitable<void> Talk(std::shared_ptr<Ws> ws, bool& reached) {
    // The WebSocket's own timers take over from the TCP stream's.
    beast::get_lowest_layer(*ws).expires_never();
    websocket::stream_base::timeout timeouts;
    timeouts.handshake_timeout = options.connectTimeout;
    timeouts.idle_timeout = options.idleTimeout;
    // Beast sends a ping after about half the idle timeout, so with 20000 ms a quiet server is
    // asked at about 10000 and given up at 20000 if nothing comes back.
    timeouts.keep_alive_pings = true;
    ws->set_option(timeouts);
    ws->read_message_max(options.maxMessageBytes);
    ws->text(true);
    const ServerAddress& a = options.address;
    co_await ws->async_handshake(a.host + ":" + a.port, a.target, asio::use_awaitable);

    auto current = std::make_shared<LinkOf<Ws>>(ws);
    link = current;
    cancelAttempt = [current] { current->Close(); };
    // Set only after the WebSocket handshake, so a server that accepts TCP but refuses the upgrade
    // still meets growing pauses. It is a reference because Talk ends by throwing and could not
    // return it.
    reached = true;
    SetState(ConnectionState::Connected, {});
    beast::flat_buffer buffer;
    for (;;) {
      co_await ws->async_read(buffer, asio::use_awaitable);
      std::string text = beast::buffers_to_string(buffer.data());
      // async_read appends to the buffer; without this the next message would begin with the
      // previous one.
      buffer.consume(buffer.size());
      if (!stopping && events.message) events.message(text);
    }
  }

  Options options;
  Events events;
  // Declared before the timers, which are constructed from it.
  asio::io_context io;
  std::thread thread;
  std::atomic<ConnectionState> state{ConnectionState::Disconnected};
  // The connection thread's own.
  bool stopping = false;
  std::shared_ptr<Link> link;
  std::function<void()> cancelAttempt;
  // The least wait before the next attempt, asked for by Drop.
  std::chrono::milliseconds pause{0};
  asio::steady_timer retry;
  asio::steady_timer ticker;
};

Connection::Connection(Options options, Events events)
    : _options(options), _impl(std::make_shared<Impl>(std::move(options), std::move(events))) {}

Connection::~Connection() {
  Stop();
}

void Connection::Start() {
  if (_impl->thread.joinable() || _impl->io.stopped()) return;
  // A plain pointer is enough: the destructor calls Stop, which joins the thread before Impl is
  // released.
  Impl* impl = _impl.get();
  asio::co_spawn(impl->io, impl->Run(), asio::detached);
  asio::co_spawn(impl->io, impl->Tick(), asio::detached);
  impl->thread = std::thread([impl] { impl->io.run(); });
}

// Must not be called from an event, since that runs on the very thread being joined.
void Connection::Stop() {
  Impl* impl = _impl.get();
  if (!impl->thread.joinable()) return;
  asio::post(impl->io, [impl] {
    // Set before the cancellations, so that each resumed coroutine sees it and finishes; with no
    // work left, io.run returns and the join completes.
    impl->stopping = true;
    if (impl->cancelAttempt) impl->cancelAttempt();
    impl->retry.cancel();
    impl->ticker.cancel();
  });
  impl->thread.join();
  impl->state.store(ConnectionState::Disconnected);
}

bool Connection::Send(std::string text) {
  if (_impl->state.load() != ConnectionState::Connected) return false;
  Impl* impl = _impl.get();
  asio::post(impl->io, [impl, text = std::move(text)]() mutable {
    // The link may have ended between the check and this handler; the text is then discarded
    // although Send returned true.
    if (impl->link) impl->link->Send(std::move(text));
  });
  return true;
}

void Connection::Drop(std::chrono::milliseconds pause) {
  Impl* impl = _impl.get();
  asio::post(impl->io, [impl, pause] {
    // Of several requests before the next wait the longest counts: 2000 and then 500 leaves 2000.
    impl->pause = std::max(impl->pause, pause);
    if (impl->cancelAttempt) impl->cancelAttempt();
  });
}

void Connection::RetryNow() {
  Impl* impl = _impl.get();
  // Affects only a wait already under way; a later pause is not shortened.
  asio::post(impl->io, [impl] { impl->retry.cancel(); });
}

ConnectionState Connection::State() const {
  return _impl->state.load();
}

}  // namespace Corvanta::Tessellon::Online
