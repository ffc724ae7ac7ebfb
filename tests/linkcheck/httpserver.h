#pragma once

#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>

namespace tessarin::testing_support {

// A small HTTP server on the loopback interface, one thread per connection, with a few
// fixed answers: /ok (200), /missing (404), /loop (a redirect to itself), /hop (a redirect
// to /ok), /nohead (405 to HEAD, 200 to GET) and /slow (answers only once the server stops,
// or after five seconds), and /hold/ANYTHING (200 after a tenth of a second). It counts the
// requests by method and path, and the most it answered at once.
class HttpServer {
 public:
  HttpServer() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    daemon_ =
        MHD_start_daemon(MHD_USE_THREAD_PER_CONNECTION | MHD_USE_INTERNAL_POLLING_THREAD, 0, nullptr, nullptr,
                         &HttpServer::Answer, this, MHD_OPTION_SOCK_ADDR, &address, MHD_OPTION_END);
    if (daemon_ != nullptr) port_ = MHD_get_daemon_info(daemon_, MHD_DAEMON_INFO_BIND_PORT)->port;
  }
  ~HttpServer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    stopped_.notify_all();
    if (daemon_ != nullptr) MHD_stop_daemon(daemon_);
  }
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  bool Running() const { return daemon_ != nullptr; }
  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int Requests(const std::string& method, const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_[method + " " + path];
  }
  int MostAtOnce() {
    std::lock_guard<std::mutex> lock(mutex_);
    return mostAtOnce_;
  }

 private:
  static MHD_Result Answer(void* self, MHD_Connection* connection, const char* url, const char* method,
                           const char*, const char*, size_t*, void** state) {
    // The first call of a request only announces it.
    static int announced;
    if (*state == nullptr) {
      *state = &announced;
      return MHD_YES;
    }
    return static_cast<HttpServer*>(self)->Respond(connection, url, method);
  }

  MHD_Result Respond(MHD_Connection* connection, const std::string& path, const std::string& method) {
    std::unique_lock<std::mutex> lock(mutex_);
    ++requests_[method + " " + path];
    unsigned status = MHD_HTTP_OK;
    std::string location;
    if (path == "/missing") {
      status = MHD_HTTP_NOT_FOUND;
    } else if (path == "/loop" || path == "/hop") {
      status = MHD_HTTP_FOUND;
      location = path == "/loop" ? "/loop" : "/ok";
    } else if (path == "/nohead" && method == "HEAD") {
      status = MHD_HTTP_METHOD_NOT_ALLOWED;
    } else if (path == "/slow") {
      stopped_.wait_for(lock, std::chrono::seconds(5), [this] { return stopping_; });
    } else if (path.rfind("/hold/", 0) == 0) {
      mostAtOnce_ = std::max(mostAtOnce_, ++atOnce_);
      stopped_.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping_; });
      --atOnce_;
    } else if (path != "/ok" && path != "/nohead") {
      status = MHD_HTTP_NOT_FOUND;
    }
    lock.unlock();
    static const char body[] = "<html><body>answer</body></html>";
    MHD_Response* response =
        MHD_create_response_from_buffer(sizeof body - 1, const_cast<char*>(body), MHD_RESPMEM_PERSISTENT);
    if (!location.empty()) MHD_add_response_header(response, MHD_HTTP_HEADER_LOCATION, location.c_str());
    const MHD_Result queued = MHD_queue_response(connection, status, response);
    MHD_destroy_response(response);
    return queued;
  }

  MHD_Daemon* daemon_ = nullptr;
  unsigned port_ = 0;
  std::mutex mutex_;
  std::condition_variable stopped_;
  bool stopping_ = false;
  int atOnce_ = 0;
  int mostAtOnce_ = 0;
  std::map<std::string, int> requests_;
};

}  // namespace tessarin::testing_support
