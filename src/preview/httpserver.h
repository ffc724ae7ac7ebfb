#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/beneath.h"
#include "preview/jobqueue.h"

struct MHD_Daemon;

namespace tessarin {

// What the server answers a request for a file with.
struct HttpAnswer {
  unsigned status = 200;
  std::string contentType;
  std::string body;
  std::string location;  // for a redirection
  // A file to send instead of `body` (read by the request's thread as it sends).
  std::shared_ptr<const UniqueFd> file;
};

// A browser window listening for the reload of the page it shows.
struct ReloadListener {
  std::uint64_t id = 0;
  std::string pagePath;          // the request path of the page, as the browser names it
  unsigned long long since = 0;  // the change count the page was made at
};

// The preview's HTTP server, on libmicrohttpd. It listens on 127.0.0.1 (and ::1 when the
// system has it) only and answers GET and HEAD only, each connection on a thread of its
// own, so a slow or broken client holds up no other; connections, their memory and their
// idle time are bounded. A request whose Host is not the server's own address is refused,
// so a page of another site cannot reach it through a name it points at this machine.
//
// The server's threads never read the site. A request for a file becomes a job for the
// one thread that owns the site (JobQueue): that thread runs `answer` and the request's
// thread sends what it gives. A listener to reload events is announced to the owner the
// same way (`listening`); the owner tells the server which listeners to reload.
class HttpServer {
 public:
  using Answer = std::function<HttpAnswer(const std::string& rawPath)>;
  using Listening = std::function<void(const ReloadListener&)>;

  HttpServer(Answer answer, Listening listening);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Starts listening on the port (0: one the system picks). False, with the reason in
  // `error`, when 127.0.0.1 cannot be listened on.
  bool Start(std::uint16_t port, std::string& error);
  // Stops answering: waiting jobs are dropped (their requests get 503), event streams end
  // and every connection's thread is joined. Call on the owner's thread.
  void Stop();
  bool IsRunning() const { return v4_ != nullptr; }
  std::uint16_t Port() const { return port_; }

  // The owner's side of the jobs.
  int JobFd() const { return jobs_.Fd(); }
  void RunJobs() { jobs_.RunPending(); }

  std::vector<ReloadListener> Listeners() const;
  void Reload(const std::vector<std::uint64_t>& listenerIds);

  // For the request threads (called through libmicrohttpd's C interface).
  struct Stream;
  bool HostAllowed(const char* host) const;
  HttpAnswer AnswerOnOwner(const std::string& rawPath);
  std::shared_ptr<Stream> OpenStream(const std::string& pagePath, unsigned long long since);
  void CloseStream(const Stream& stream);
  // The next text to send on an event stream, waiting for a reload up to a keep-alive
  // interval; empty once the server stops.
  std::string NextOnStream(Stream& stream);

 private:
  Answer answer_;
  Listening listening_;
  JobQueue jobs_;
  MHD_Daemon* v4_ = nullptr;
  MHD_Daemon* v6_ = nullptr;
  std::uint16_t port_ = 0;
  std::vector<std::string> hosts_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::uint64_t, std::shared_ptr<Stream>> streams_;
  std::uint64_t nextId_ = 1;
  bool stopping_ = false;
};

}  // namespace tessarin
