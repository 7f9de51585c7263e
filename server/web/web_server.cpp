/*
 * Serves HTTP on one thread of its own running one io_context: the acceptor makes a Session per
 * connection, and each Session reads requests under time and size limits, asks WebSite for the
 * reply and writes it, or turns into an event stream that stays open. Publish posts the seats'
 * screens onto that thread, where SeatFeed turns them into events that Broadcast queues on every
 * open stream, and a timer adds a beat to each stream every limits_.beat. Open streams are owned
 * by streams_, and other sessions only by the handlers of their pending reads and writes.
 */
#include "server/web/web_server.h"

#include <boost/asio/bind_executor.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/host_name.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>

#include <atomic>
#include <deque>
#include <optional>
#include <thread>
#include <unordered_map>

#include "server/web/request_reading.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

namespace web {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

using Text = std::shared_ptr<const std::string>;

// Why a port cannot be listened at, in the operator's words; the two a hall meets by name, any
// other as the system says it.
std::string PortProblem(const boost::system::error_code& error) {
  // Compared with the asio error values, so the system's code for a busy or forbidden port matches
  // on either platform.
  if (error == asio::error::address_in_use) return "已被其他程序占用";
  if (error == asio::error::access_denied) return "没有使用权限";
  return "无法使用：" + error.message();
}

std::string StreamHead() {
  // Written by hand, not through a Beast response: the stream's body never ends, so there is no
  // Content-Length, and Connection: close says the connection ends with it.
  return "HTTP/1.1 200 OK\r\n"
         "Content-Type: text/event-stream; charset=utf-8\r\n"
         "Cache-Control: no-cache\r\n"
         "X-Content-Type-Options: nosniff\r\n"
         "Access-Control-Allow-Origin: *\r\n"
         // A proxy in front passes every event on at once.
         "X-Accel-Buffering: no\r\n"
         "Connection: close\r\n\r\n";
}

// The beat is a named event: pages see it, and readers of the plain "message" events never do.
const Text& BeatEvent() {
  // Built once and shared, so every stream queues the same string and a beat costs no copy per
  // reader.
  static const Text beat = std::make_shared<const std::string>("event: beat\ndata: 0\n\n");
  return beat;
}

#ifndef _WIN32
// A thousand viewers are a thousand descriptors, beyond the usual soft limit of 1024.
void RaiseDescriptorLimit() {
  rlimit limit{};
  // Nothing is done when the limit cannot be read or the soft limit is already the hard one; a
  // failing setrlimit leaves the old limit.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= limit.rlim_max) return;
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
}
#endif

}  // namespace

class WebServer::Impl {
 public:
  class Session;

  Impl(WebSite site, WebLimits limits)
      : site_(std::move(site)), limits_(limits), feed_(WallClock::now()) {}

  ~Impl() {
    // The loop is stopped and its thread joined first, so no handler runs while the sessions,
    // acceptor and timers are destroyed.
    io_.stop();
    if (thread_.joinable()) thread_.join();
    // This destroys the sessions that only the map held; their destructors lower connections_,
    // which is still alive here.
    streams_.clear();
    acceptor_.reset();
    beat_timer_.reset();
    accept_pause_.reset();
    // Handlers still queued hold the other sessions: they go with the io_context, declared last.
  }

  bool Start(std::uint16_t port, std::string* error_text) {
#ifndef _WIN32
    RaiseDescriptorLimit();
#endif
    boost::system::error_code error;
    acceptor_.emplace(io_);
    // Each later step runs only if the ones before succeeded, so the first failure is the one
    // reported.
    acceptor_->open(tcp::v4(), error);
#ifndef _WIN32
    // On Windows the same option would let another program take the port from under us.
    if (!error) acceptor_->set_option(tcp::acceptor::reuse_address(true), error);
#endif
    if (!error) acceptor_->bind(tcp::endpoint(tcp::v4(), port), error);
    if (!error) acceptor_->listen(asio::socket_base::max_listen_connections, error);
    if (error) {
      if (error_text) *error_text = PortProblem(error);
      acceptor_.reset();
      return false;
    }
    // With port 0 the system picks one, and the actual port is read back here for Port().
    port_ = acceptor_->local_endpoint(error).port();
    beat_timer_.emplace(io_);
    accept_pause_.emplace(io_);
    // Accept and Beat are armed before the thread starts, so run() finds work waiting and does not
    // return at once.
    Accept();
    Beat();
    thread_ = std::thread([this] { io_.run(); });
    return true;
  }

  void Publish(const SeatScreens& screens) {
    // The screens are copied into the handler, so the caller may change its own at once; the feed
    // is updated only on the web thread, which also reads it to answer requests.
    asio::post(io_, [this, screens] {
      for (const SeatEvent& event : feed_.Update(screens, WallClock::now()))
        Broadcast(std::make_shared<const std::string>(SeatStreamEvent(event)));
    });
  }

  // Atomic because sessions change it on the web thread while other threads read it.
  std::size_t ConnectionCount() const { return connections_.load(); }
  std::uint16_t Port() const { return port_; }

 private:
  void Accept();
  void Beat();
  void Broadcast(const Text& text);

  WebSite site_;
  WebLimits limits_;
  SeatFeed feed_;
  std::atomic<std::size_t> connections_{0};
  std::uint16_t port_ = 0;
  std::unordered_map<Session*, std::shared_ptr<Session>> streams_;  // they hold the open streams
  // The concurrency hint of 1 matches the single thread that runs the loop.
  asio::io_context io_{1};
  std::optional<tcp::acceptor> acceptor_;
  std::optional<asio::steady_timer> beat_timer_;
  std::optional<asio::steady_timer> accept_pause_;
  std::thread thread_;
};

class WebServer::Impl::Session : public std::enable_shared_from_this<Session> {
 public:
  // The count covers every live Session, streaming or not, until the last handler holding it is
  // gone.
  Session(Impl& server, tcp::socket socket) : server_(server), stream_(std::move(socket)) { ++server_.connections_; }

  ~Session() { --server_.connections_; }

  void Start() { ReadRequest(); }

  // A stream's events: queued, and written one after another. A reader that lets too much pile
  // up is dropped; it reconnects and gets the whole state again.
  void Send(const Text& text) {
    // pending_bytes_ counts both queued texts and the batch being written, since bytes leave it
    // only when a write completes. With the default 64 KiB and 60 KiB pending, a 5 KiB event makes
    // 65 KiB and the reader is dropped.
    if (pending_bytes_ + text->size() > server_.limits_.max_pending_stream_bytes) {
      Close();
      return;
    }
    pending_.push_back(text);
    pending_bytes_ += text->size();
    // While a write is in flight the new text waits; WriteNext takes it when that write completes.
    if (!writing_) WriteNext();
  }

 private:
  void ReadRequest() {
    // A fresh parser per request, since a Beast parser reads one message; buffer_ is kept, so
    // bytes of a next request already read are not lost.
    parser_.emplace();
    ApplyLimits(*parser_);
    // The timer covers the whole request, including the wait for the next one on a kept-alive
    // connection.
    stream_.expires_after(server_.limits_.request_time);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code error, std::size_t) { self->OnRead(error); });
  }

  void OnRead(beast::error_code error) {
    if (error) {
      // A read error that ReplyToReadError maps to a reply gets it and then the connection closes;
      // any other closes it without a word.
      if (const auto reply = ReplyToReadError(error)) Reply(*reply, false);
      else Close();
      return;
    }
    const auto& request = parser_->get();
    const auto method = request.method_string();
    const auto target = request.target();
    const bool head = request.method() == http::verb::head;
    WebReply reply = server_.site_.Answer(std::string_view(method.data(), method.size()),
                                          std::string_view(target.data(), target.size()), server_.feed_);
    // Only a successful event-stream answer becomes a stream, HEAD included.
    if (reply.event_stream && reply.status == 200) {
      StartStream(head);
      return;
    }
    Reply(reply, !reply.close && request.keep_alive(), head);
  }

  void Reply(const WebReply& reply, bool keep_alive, bool head = false) {
    // Shared so the write's handler keeps it alive until async_write ends; 11 means HTTP/1.1.
    auto response = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(reply.status), 11);
    response->set(http::field::content_type, reply.content_type);
    response->set(http::field::cache_control, "no-cache");
    response->set("X-Content-Type-Options", "nosniff");
    if (reply.feed) response->set(http::field::access_control_allow_origin, "*");
    if (reply.status == 405) response->set(http::field::allow, "GET, HEAD");
    response->keep_alive(keep_alive);
    // Content-Length is set from the body even for HEAD, so HEAD gets the same headers as GET
    // without the body.
    response->content_length(reply.body.size());
    if (!head) response->body() = reply.body;
    stream_.expires_after(server_.limits_.write_time);
    http::async_write(stream_, *response,
                      [self = shared_from_this(), response, keep_alive](beast::error_code error, std::size_t) {
                        // After a kept-alive reply the session goes back to reading; otherwise it
                        // closes, and this handler held its last reference.
                        if (error || !keep_alive) {
                          self->Close();
                          return;
                        }
                        self->ReadRequest();
                      });
  }

  void StartStream(bool head) {
    parser_.reset();
    buffer_ = beast::flat_buffer();  // nothing more is read: the memory goes
    Send(std::make_shared<const std::string>(StreamHead()));
    if (head) {
      // A HEAD of the stream gets only the headers and closes once they are written.
      closing_after_write_ = true;
      return;
    }
    // The whole state on every (re)connection; a lost stream is tried again after a second.
    std::string start = "retry: 1000\n\n";
    // Built as one text queued after the head, so the reader has the retry time and every seat
    // before any later event.
    for (const SeatEvent& seat : server_.feed_.All()) start += SeatStreamEvent(seat);
    Send(std::make_shared<const std::string>(std::move(start)));
    // From here the map keeps the session alive, since no read is pending; a gone reader shows
    // only when a write, at the latest the next beat's, fails or times out.
    server_.streams_.emplace(this, shared_from_this());
  }

  void WriteNext() {
    if (pending_.empty()) {
      writing_ = false;
      if (closing_after_write_) Close();
      return;
    }
    writing_ = true;
    // Everything queued goes out in one write.
    std::vector<asio::const_buffer> buffers;
    buffers.reserve(pending_.size());
    // The buffers point into the strings held by pending_, which stay queued until the write
    // completes.
    for (const Text& text : pending_) buffers.emplace_back(asio::buffer(*text));
    // Send may queue more during the write: with 3 texts written and 2 queued meanwhile, the
    // handler pops the 3 and WriteNext sends the 2.
    in_flight_ = pending_.size();
    stream_.expires_after(server_.limits_.write_time);
    asio::async_write(stream_, buffers, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (error) {
        self->Close();
        return;
      }
      for (; self->in_flight_ > 0; --self->in_flight_) {
        self->pending_bytes_ -= self->pending_.front()->size();
        self->pending_.pop_front();
      }
      self->WriteNext();
    });
  }

  void Close() {
    // Held so that erasing from streams_ cannot destroy the session before Close returns; a second
    // call finds nothing to erase and its socket errors are ignored.
    const auto keep = shared_from_this();
    server_.streams_.erase(this);
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  Impl& server_;
  beast::tcp_stream stream_;
  // The buffer's maximum size bounds what reading a request may hold.
  beast::flat_buffer buffer_{kMaxHeaderBytes * 2};
  std::optional<RequestParser> parser_;
  std::deque<Text> pending_;
  std::size_t pending_bytes_ = 0;
  std::size_t in_flight_ = 0;
  bool writing_ = false;
  bool closing_after_write_ = false;
};

void WebServer::Impl::Accept() {
  acceptor_->async_accept([this](beast::error_code error, tcp::socket socket) {
    // Aborted means the acceptor is going; the loop ends without re-arming.
    if (error == asio::error::operation_aborted) return;
    if (error) {
      // Out of descriptors, most likely: rest a little rather than spin on the same failure.
      accept_pause_->expires_after(std::chrono::milliseconds(100));
      accept_pause_->async_wait([this](beast::error_code waited) {
        if (!waited) Accept();
      });
      return;
    }
    beast::error_code ignored;
    // Beyond max_connections the socket is closed at once with no reply, and accepting goes on.
    if (connections_.load() >= limits_.max_connections) {
      socket.close(ignored);
    } else {
      // Events are small and must leave at once, not wait for the last one's acknowledgement.
      socket.set_option(tcp::no_delay(true), ignored);
      // The session lives on in the handler of its first read.
      std::make_shared<Session>(*this, std::move(socket))->Start();
    }
    Accept();
  });
}

void WebServer::Impl::Beat() {
  beat_timer_->expires_after(limits_.beat);
  beat_timer_->async_wait([this](beast::error_code error) {
    // An error here is the timer's cancellation as the server goes; the chain of beats stops.
    if (error) return;
    Broadcast(BeatEvent());
    Beat();
  });
}

void WebServer::Impl::Broadcast(const Text& text) {
  // Sending may drop a stream, which leaves the set: walk a copy.
  std::vector<std::shared_ptr<Session>> streams;
  streams.reserve(streams_.size());
  for (const auto& [key, session] : streams_) streams.push_back(session);
  for (const auto& session : streams) session->Send(text);
}

WebServer::WebServer(WebSite site, WebLimits limits) : impl_(std::make_unique<Impl>(std::move(site), limits)) {}
WebServer::~WebServer() = default;

bool WebServer::Start(std::uint16_t port, std::string* error) { return impl_->Start(port, error); }
void WebServer::Publish(const SeatScreens& screens) { impl_->Publish(screens); }
std::size_t WebServer::ConnectionCount() const { return impl_->ConnectionCount(); }
std::uint16_t WebServer::Port() const { return impl_->Port(); }

std::string AddressToOpen(std::uint16_t port) {
  // Port 80 is left out: 6689 gives ":6689/", 80 gives "/".
  const std::string suffix = port == 80 ? "/" : ":" + std::to_string(port) + "/";
  boost::system::error_code error;
  const std::string host = asio::ip::host_name(error);
  if (error) return "http://127.0.0.1" + suffix;
  asio::io_context io;
  tcp::resolver resolver(io);
  // Resolved synchronously with an io_context of its own on the caller's thread, not the server's
  // loop.
  const auto results = resolver.resolve(tcp::v4(), host, "", error);
  if (!error) {
    for (const auto& entry : results) {
      const auto address = entry.endpoint().address();
      if (!address.is_loopback()) return "http://" + address.to_string() + suffix;
    }
  }
  // When the name cannot be resolved or yields only loopback addresses, the host name itself is
  // offered.
  return "http://" + host + suffix;
}

}  // namespace web
