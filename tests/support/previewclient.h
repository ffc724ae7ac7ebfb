#pragma once

#include <curl/curl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "preview/previewsession.h"

namespace tessarin::testing_support {

// A preview session whose site is owned by a thread of its own while it runs, as the
// batch command's main thread owns it: that thread alone answers the server's jobs and
// reads the changes. The test's thread must leave the site alone until the object goes.
class ServedSite {
 public:
  ServedSite(AppState& state, PreviewOptions options = {}) : session_(state, std::move(options)) {
    std::string error;
    if (!session_.Start(error)) throw std::runtime_error(error);
    owner_ = std::thread([this] { Own(); });
  }
  ~ServedSite() {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t ignored = write(stop_, &one, sizeof one);
    owner_.join();
    session_.Stop();
    close(stop_);
  }
  ServedSite(const ServedSite&) = delete;
  ServedSite& operator=(const ServedSite&) = delete;

  std::string Address() const { return session_.Address(); }
  std::string Url(const std::string& path) const { return Address() + path.substr(path.empty() ? 0 : 1); }

 private:
  void Own() {
    pollfd fds[] = {{stop_, POLLIN, 0}, {session_.JobFd(), POLLIN, 0}, {session_.WatchFd(), POLLIN, 0}};
    for (;;) {
      if (poll(fds, 3, -1) < 0) continue;
      if ((fds[0].revents & POLLIN) != 0) return;
      if ((fds[1].revents & POLLIN) != 0) session_.RunJobs();
      if ((fds[2].revents & POLLIN) != 0) session_.HandleChanges();
    }
  }

  PreviewSession session_;
  int stop_ = eventfd(0, EFD_CLOEXEC);
  std::thread owner_;
};

struct HttpReply {
  long status = 0;  // 0: no answer at all
  std::string body;
  std::map<std::string, std::string> headers;  // names in lower case
};

struct Request {
  std::string method = "GET";
  std::vector<std::string> headers;  // "Name: value"; "Name:" removes one curl sends
  bool http10 = false;
};

namespace detail {
inline std::size_t Collect(char* data, std::size_t size, std::size_t count, void* text) {
  static_cast<std::string*>(text)->append(data, size * count);
  return size * count;
}
inline std::size_t CollectHeader(char* data, std::size_t size, std::size_t count, void* reply) {
  const std::string line(data, size * count);
  const std::size_t colon = line.find(':');
  if (colon != std::string::npos) {
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::string value = line.substr(colon + 1);
    value.erase(0, value.find_first_not_of(' '));
    value.erase(value.find_last_not_of("\r\n") + 1);
    static_cast<HttpReply*>(reply)->headers[name] = value;
  }
  return size * count;
}
}  // namespace detail

// One request with libcurl; the path is sent exactly as written (no "/../" folding).
inline HttpReply Fetch(const std::string& url, const Request& request = {}) {
  HttpReply reply;
  CURL* curl = curl_easy_init();
  curl_slist* headers = nullptr;
  for (const std::string& header : request.headers) headers = curl_slist_append(headers, header.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PATH_AS_IS, 1L);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
  if (request.http10) curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
  if (request.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (request.method != "GET") {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, detail::Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, detail::CollectHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &reply);
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

// Listens on a page's reload stream until a reload event arrives (true) or a bound of
// seconds passes (false).
inline bool AwaitReload(const std::string& streamUrl, long seconds = 20) {
  struct Seen {
    std::string text;
    bool reload = false;
  } seen;
  const auto onData = +[](char* data, std::size_t size, std::size_t count, void* cls) -> std::size_t {
    auto* state = static_cast<Seen*>(cls);
    state->text.append(data, size * count);
    if (state->text.find("event: reload\n") == std::string::npos) return size * count;
    state->reload = true;
    return 0;  // enough: ends the transfer
  };
  CURL* curl = curl_easy_init();
  curl_easy_setopt(curl, CURLOPT_URL, streamUrl.c_str());
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, seconds);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &seen);
  curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return seen.reload;
}

// The change count a served page carries in its reload script; -1 without a script.
inline long long MadeAt(const std::string& page) {
  const std::size_t at = page.rfind("?since=");
  return at == std::string::npos ? -1 : std::stoll(page.substr(at + 7));
}

// The served page with its reload script (and notice) taken out, and where it stood:
// before the last "</body>", or at the end. Empty `where` when there was no script.
inline std::string WithoutScript(const std::string& page, std::string* where = nullptr) {
  const std::size_t end = page.rfind("</script>");
  std::size_t start = page.rfind("<script>new EventSource(");
  if (end == std::string::npos || start == std::string::npos) {
    if (where != nullptr) *where = "";
    return page;
  }
  const std::size_t notice = page.rfind("<div style=\"position:fixed", start);
  if (notice != std::string::npos && page.find("</div>", notice) + 6 == start) start = notice;
  std::string rest = page.substr(0, start) + page.substr(end + 9);
  if (where != nullptr) {
    std::string after = page.substr(end + 9);
    std::transform(after.begin(), after.end(), after.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    const bool beforeLastBodyEnd =
        after.compare(0, 7, "</body>") == 0 && after.find("</body>", 7) == std::string::npos;
    *where = after.empty() ? "end" : beforeLastBodyEnd ? "before </body>" : "elsewhere";
  }
  return rest;
}

}  // namespace tessarin::testing_support
