/*
 * Bridges libmicrohttpd's connection threads and the one thread that owns the site. A request
 * enters at Handle, which checks its Host and method, then either waits in AnswerOnOwner until the
 * owner's RunJobs() gives an answer, or opens an event stream. A stream stays in streams_ until
 * its response is freed, and its thread sleeps in NextOnStream until Reload raises its count.
 * mutex_ guards hosts_, streams_, the streams' counters and stopping_, and must be free while Stop
 * joins the threads.
 */
#include "preview/httpserver.h"

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <future>

#include "preview/reloadscript.h"

namespace tessarin {
namespace {

// Bounds on what clients may take: connections (each a thread), the memory of one
// (its request line and headers must fit), and the seconds one may stay idle.
constexpr unsigned kConnectionLimit = 64;
constexpr std::size_t kConnectionMemory = std::size_t{32} * 1024;
// Kept above kKeepAlive, so that a quiet event stream still writes within the idle time.
constexpr unsigned kIdleSeconds = 30;
constexpr std::size_t kThreadStack = std::size_t{512} * 1024;
// An event stream carries a comment this often, so a browser that went away is noticed
// by the failed write and its connection ends.
constexpr std::chrono::seconds kKeepAlive{15};

}  // namespace

// Shared by streams_ and the connection's StreamHandle. The listener stays as OpenStream set it;
// the other two fields are used under the server's mutex_.
struct HttpServer::Stream {
  ReloadListener listener;
  int reloads = 0;
  bool greeted = false;
};

namespace {

// Leaves the path as the client sent it: the server decodes it itself, so an escaped "/"
// stays distinguishable from a real one.
std::size_t KeepEscapes(void*, MHD_Connection*, char* text) { return std::strlen(text); }

MHD_Result OnlyLoopback(void*, const sockaddr* address, socklen_t) {
  if (address->sa_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(address);
    return ntohl(in->sin_addr.s_addr) == INADDR_LOOPBACK ? MHD_YES : MHD_NO;
  }
  if (address->sa_family == AF_INET6) {
    const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
    return IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr) ? MHD_YES : MHD_NO;
  }
  return MHD_NO;
}

// Returns null when no response can be made. A body is copied because the answer may be gone
// before it is sent; a file is duplicated because the answer keeps and closes its own descriptor.
MHD_Response* MakeResponse(const HttpAnswer& answer) {
  if (answer.file == nullptr) {
    return MHD_create_response_from_buffer(answer.body.size(), const_cast<char*>(answer.body.data()),
                                           MHD_RESPMEM_MUST_COPY);
  }
  struct stat status {};
  // The response closes the descriptor it is given.
  const int fd = fstat(answer.file->Get(), &status) == 0 ? dup(answer.file->Get()) : -1;
  if (fd < 0) return nullptr;
  MHD_Response* response = MHD_create_response_from_fd64(static_cast<std::uint64_t>(status.st_size), fd);
  // Without a response nothing has taken over the duplicate, so it is closed here.
  if (response == nullptr) close(fd);
  return response;
}

MHD_Result Queue(MHD_Connection* connection, const HttpAnswer& answer) {
  MHD_Response* response = MakeResponse(answer);
  if (response == nullptr) return MHD_NO;
  if (!answer.contentType.empty())
    MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, answer.contentType.c_str());
  if (!answer.location.empty())
    MHD_add_response_header(response, MHD_HTTP_HEADER_LOCATION, answer.location.c_str());
  if (answer.status == MHD_HTTP_METHOD_NOT_ALLOWED)
    MHD_add_response_header(response, MHD_HTTP_HEADER_ALLOW, "GET, HEAD");
  // Always made afresh: a browser must never show an old page from its cache.
  MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
  const MHD_Result queued = MHD_queue_response(connection, answer.status, response);
  // Gives up this function's reference only; a queued response is kept alive by its connection
  // until sent.
  MHD_destroy_response(response);
  return queued;
}

HttpAnswer Plain(unsigned status, const std::string& text) {
  return HttpAnswer{status, "text/plain; charset=utf-8", text + "\n", "", nullptr};
}

// Made by QueueStream and deleted by FreeStream. `pending` holds the part of an event that did not
// fit the last buffer.
struct StreamHandle {
  HttpServer* server;
  std::shared_ptr<HttpServer::Stream> stream;
  std::string pending;
};

// Blocks in NextOnStream when nothing is pending, which holds up no other client as each
// connection has its own thread. With max 8, the 13-byte greeting goes out as 8 bytes, then 5.
ssize_t ReadStream(void* cls, std::uint64_t, char* buffer, std::size_t max) {
  auto* handle = static_cast<StreamHandle*>(cls);
  if (handle->pending.empty()) handle->pending = handle->server->NextOnStream(*handle->stream);
  if (handle->pending.empty()) return MHD_CONTENT_READER_END_OF_STREAM;
  const std::size_t count = std::min(max, handle->pending.size());
  std::memcpy(buffer, handle->pending.data(), count);
  handle->pending.erase(0, count);
  return static_cast<ssize_t>(count);
}

// libmicrohttpd calls this when the response is destroyed. It takes mutex_ through CloseStream, so
// a caller must not hold that lock.
void FreeStream(void* cls) {
  auto* handle = static_cast<StreamHandle*>(cls);
  handle->server->CloseStream(*handle->stream);
  delete handle;
}

MHD_Result QueueStream(HttpServer& server, MHD_Connection* connection, const std::string& pagePath,
                       unsigned long long since) {
  auto* handle = new StreamHandle{&server, server.OpenStream(pagePath, since), ""};
  MHD_Response* response =
      MHD_create_response_from_callback(MHD_SIZE_UNKNOWN, 1024, ReadStream, handle, FreeStream);
  if (response == nullptr) {
    // No response exists to run the callback, so the handle is freed by hand. Past this point the
    // response owns it, even if queueing fails.
    FreeStream(handle);
    return MHD_NO;
  }
  MHD_add_response_header(response, MHD_HTTP_HEADER_CONTENT_TYPE, "text/event-stream");
  MHD_add_response_header(response, MHD_HTTP_HEADER_CACHE_CONTROL, "no-store");
  const MHD_Result queued = MHD_queue_response(connection, MHD_HTTP_OK, response);
  MHD_destroy_response(response);
  return queued;
}

bool ParseCount(const char* text, unsigned long long& value) {
  if (text == nullptr || *text == '\0') return false;
  value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    // The bound is 1844674407370955160, so the next step gives at most 18446744073709551609 and
    // cannot wrap. `value` may already have changed when this returns false.
    if (*c < '0' || *c > '9' || value > (~0ULL - 9) / 10) return false;
    value = value * 10 + static_cast<unsigned>(*c - '0');
  }
  return true;
}

MHD_Result Handle(void* cls, MHD_Connection* connection, const char* url, const char* method, const char*,
                  const char*, std::size_t*, void**) {
  auto& server = *static_cast<HttpServer*>(cls);
  if (!server.HostAllowed(MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_HOST)))
    return Queue(connection,
                 Plain(MHD_HTTP_MISDIRECTED_REQUEST, "This server answers to its own address only."));
  if (std::strcmp(method, MHD_HTTP_METHOD_GET) != 0 && std::strcmp(method, MHD_HTTP_METHOD_HEAD) != 0)
    return Queue(connection, Plain(MHD_HTTP_METHOD_NOT_ALLOWED, "Only GET and HEAD are answered."));
  const std::string path = url;
  const std::string events(kEventsPath);
  // The slash is matched but left in the page path: kEventsPath followed by "/a/b.html" opens a
  // stream for "/a/b.html".
  if (path.compare(0, events.size() + 1, events + "/") == 0) {
    unsigned long long since = 0;
    if (!ParseCount(MHD_lookup_connection_value(connection, MHD_GET_ARGUMENT_KIND, "since"), since))
      return Queue(connection, Plain(MHD_HTTP_BAD_REQUEST, "The event stream needs since=COUNT."));
    return QueueStream(server, connection, path.substr(events.size()), since);
  }
  return Queue(connection, server.AnswerOnOwner(path));
}

// The port argument is 0 because the socket address carries the port. Options are read as varargs,
// so each constant's type must be the one its option expects. Limits count per daemon: IPv4 and
// IPv6 together allow 128 connections.
MHD_Daemon* StartDaemon(HttpServer& server, const sockaddr* address, unsigned flags) {
  return MHD_start_daemon(MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD | flags, 0,
                          OnlyLoopback, nullptr, Handle, &server, MHD_OPTION_SOCK_ADDR, address,
                          MHD_OPTION_CONNECTION_LIMIT, kConnectionLimit, MHD_OPTION_CONNECTION_MEMORY_LIMIT,
                          kConnectionMemory, MHD_OPTION_CONNECTION_TIMEOUT, kIdleSeconds,
                          MHD_OPTION_THREAD_STACK_SIZE, kThreadStack, MHD_OPTION_UNESCAPE_CALLBACK,
                          KeepEscapes, nullptr, MHD_OPTION_END);
}

}  // namespace

HttpServer::HttpServer(Answer answer, Listening listening)
    : answer_(std::move(answer)), listening_(std::move(listening)) {}

HttpServer::~HttpServer() { Stop(); }

bool HttpServer::Start(std::uint16_t port, std::string& error) {
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  v4.sin_port = htons(port);
  v4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  v4_ = StartDaemon(*this, reinterpret_cast<const sockaddr*>(&v4), 0);
  if (v4_ == nullptr) {
    error = "Cannot listen on 127.0.0.1:" + std::to_string(port) + " (is the port in use?)";
    return false;
  }
  // Port 0 lets the system choose, so the real number is read back for the IPv6 socket and the
  // Host names to share.
  port_ = MHD_get_daemon_info(v4_, MHD_DAEMON_INFO_BIND_PORT)->port;
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_port = htons(port_);
  v6.sin6_addr = in6addr_loopback;
  // Without IPv6 (or with ::1 taken at that port) the server stays on 127.0.0.1 alone.
  v6_ = StartDaemon(*this, reinterpret_cast<const sockaddr*>(&v6), MHD_USE_IPv6);
  const std::string suffix = ":" + std::to_string(port_);
  // A request that came before this refused: the server knows its own address only now.
  const std::lock_guard<std::mutex> lock(mutex_);
  hosts_ = {"127.0.0.1" + suffix, "localhost" + suffix};
  if (v6_ != nullptr) hosts_.push_back("[::1]" + suffix);
  return true;
}

// The order matters. Closing the queue breaks the promises of waiting requests, and stopping_ with
// the wake-up ends the streams; without both, joining the threads below could wait forever.
// stopping_ is not set back, so a later run needs a new object.
void HttpServer::Stop() {
  if (v4_ == nullptr) return;
  jobs_.Close();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (v6_ != nullptr) MHD_stop_daemon(v6_);
  MHD_stop_daemon(v4_);
  v4_ = nullptr;
  v6_ = nullptr;
}

// The port is part of the match: on 8080, "LOCALHOST:8080" passes and "localhost" does not.
bool HttpServer::HostAllowed(const char* host) const {
  if (host == nullptr) return false;
  const std::lock_guard<std::mutex> lock(mutex_);
  for (const std::string& allowed : hosts_) {
    if (strcasecmp(host, allowed.c_str()) == 0) return true;
  }
  return false;
}

// Blocks until the owner runs or drops the job, so calling it on the owner's thread would
// deadlock.
HttpAnswer HttpServer::AnswerOnOwner(const std::string& rawPath) {
  // Shared because std::function needs a copyable callable. Once the local reference goes, a
  // dropped job destroys the promise and get() throws instead of waiting.
  auto promise = std::make_shared<std::promise<HttpAnswer>>();
  std::future<HttpAnswer> answer = promise->get_future();
  jobs_.Post([this, promise, rawPath] {
    // An exception leaving the job would escape through RunPending and lose the rest of its batch.
    try {
      promise->set_value(answer_(rawPath));
    } catch (const std::exception& error) {
      promise->set_value(Plain(MHD_HTTP_INTERNAL_SERVER_ERROR, error.what()));
    }
  });
  // A promise dropped with its job means the server is stopping.
  std::shared_ptr<std::promise<HttpAnswer>>().swap(promise);
  try {
    return answer.get();
  } catch (const std::future_error&) {
    return Plain(MHD_HTTP_SERVICE_UNAVAILABLE, "The preview is stopping.");
  }
}

std::shared_ptr<HttpServer::Stream> HttpServer::OpenStream(const std::string& pagePath,
                                                           unsigned long long since) {
  auto stream = std::make_shared<Stream>();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    // Registered before the owner hears of it, so a Reload with this id finds the stream.
    stream->listener = ReloadListener{nextId_++, pagePath, since};
    streams_.emplace(stream->listener.id, stream);
  }
  // The job gets its own copy, as the stream may be closed before the owner runs it.
  const ReloadListener listener = stream->listener;
  jobs_.Post([this, listener] { listening_(listener); });
  return stream;
}

void HttpServer::CloseStream(const Stream& stream) {
  const std::lock_guard<std::mutex> lock(mutex_);
  streams_.erase(stream.listener.id);
}

std::string HttpServer::NextOnStream(Stream& stream) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopping_) return "";
  if (!stream.greeted) {
    stream.greeted = true;
    // A browser whose stream broke asks again after a second.
    return "retry: 1000\n\n";
  }
  // The condition is tested before sleeping, so a reload counted between two calls is not missed.
  wake_.wait_for(lock, kKeepAlive, [&] { return stopping_ || stream.reloads > 0; });
  if (stopping_) return "";
  if (stream.reloads == 0) return ": keep-alive\n\n";
  // Several reloads since the last event become one.
  stream.reloads = 0;
  // The empty data line is needed: browsers dispatch no event without one.
  return "event: reload\ndata: \n\n";
}

std::vector<ReloadListener> HttpServer::Listeners() const {
  std::vector<ReloadListener> listeners;
  const std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& [id, stream] : streams_) listeners.push_back(stream->listener);
  return listeners;
}

void HttpServer::Reload(const std::vector<std::uint64_t>& listenerIds) {
  if (listenerIds.empty()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const std::uint64_t id : listenerIds) {
      const auto found = streams_.find(id);
      // An id may be stale, since its browser can leave after Listeners() copied it.
      if (found != streams_.end()) ++found->second->reloads;
    }
  }
  wake_.notify_all();
}

}  // namespace tessarin
