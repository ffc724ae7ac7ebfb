/*
 * Sends the collected URLs to their servers through one libcurl multi handle on the calling thread
 * and records a reason for each that fails. Add fills the list, CheckAll keeps up to kAtOnce
 * requests going until none is left, and Reason looks up the outcome. An empty reason stands for
 * success, but also for a URL that was not added or not yet checked, so CheckAll has to run before
 * Reason means anything.
 */
#include "linkcheck/externallinks.h"

#include <curl/curl.h>

#include <memory>

namespace tessarin {
namespace {

// libcurl wants its global set-up made once before any other call.
void InitCurlOnce() {
  // The initialiser of a local static runs on the first call only, even when several threads
  // arrive together.
  static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  static_cast<void>(initialised);
}

// The body is not needed: a GET stops at its first bytes, once the status is known.
std::size_t StopAtBody(char*, std::size_t, std::size_t, void*) { return 0; }

// What a request carries through libcurl as its private pointer: the key for its reason, and
// whether it is still the HEAD attempt.
struct Transfer {
  const std::string* url = nullptr;
  bool head = true;
};

// Whole seconds are shortened: 10000 ms reads "10 s", 1500 ms stays "1500 ms".
std::string LimitText(std::chrono::milliseconds limit) {
  const long long ms = limit.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

CURL* MakeRequest(Transfer& transfer, std::chrono::milliseconds timeout) {
  CURL* easy = curl_easy_init();
  if (easy == nullptr) return nullptr;
  curl_easy_setopt(easy, CURLOPT_URL, transfer.url->c_str());
  // libcurl keeps only this pointer, so the Transfer must stay at its address until the request is
  // done.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
  curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, ExternalLinks::kMaxRedirects);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are held to the same schemes, so an answer cannot lead the request to another
  // protocol.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, StopAtBody);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Tessarin link check");
  return easy;
}

std::string ReasonFor(CURLcode code, long status, bool head, std::chrono::milliseconds timeout) {
  // A GET with a body ends in CURLE_WRITE_ERROR because StopAtBody accepts nothing. With a status
  // received that is the expected end, and the status alone decides: 200 gives no reason, 404
  // does.
  const bool answered = code == CURLE_OK || (!head && code == CURLE_WRITE_ERROR && status > 0);
  if (answered) return status >= 400 ? "the server answered " + std::to_string(status) : std::string();
  if (code == CURLE_TOO_MANY_REDIRECTS)
    return "more than " + std::to_string(ExternalLinks::kMaxRedirects) + " redirects";
  if (code == CURLE_OPERATION_TIMEDOUT) return "no answer within " + LimitText(timeout);
  return curl_easy_strerror(code);
}

}  // namespace

void ExternalLinks::Add(const std::string& url) {
  // Only the first insertion of a URL succeeds, which keeps urls_ free of repeats.
  if (reasons_.emplace(url, std::string()).second) urls_.push_back(url);
}

std::string ExternalLinks::Reason(const std::string& url) const {
  const auto found = reasons_.find(url);
  return found == reasons_.end() ? std::string() : found->second;
}

void ExternalLinks::CheckAll(std::chrono::milliseconds timeout) {
  InitCurlOnce();
  const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(), curl_multi_cleanup);
  // Sized in full before the first request: the handles point at the elements, which must not
  // move.
  std::vector<Transfer> transfers(urls_.size());
  std::size_t next = 0;
  int active = 0;
  const auto startNext = [&] {
    // A request that cannot be started gets its reason at once and takes no slot, so the loop goes
    // on to the next URL.
    while (next < urls_.size() && active < kAtOnce) {
      Transfer& transfer = transfers[next];
      transfer.url = &urls_[next++];
      CURL* easy = MakeRequest(transfer, timeout);
      if (easy == nullptr || curl_multi_add_handle(multi.get(), easy) != CURLM_OK) {
        if (easy != nullptr) curl_easy_cleanup(easy);
        reasons_[*transfer.url] = "the request could not be made";
        continue;
      }
      ++active;
    }
  };
  startNext();
  while (active > 0) {
    int running = 0;
    curl_multi_perform(multi.get(), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      // Result and status are taken out before the handle is removed, since the message is not
      // valid after that.
      const CURLcode code = message->data.result;
      Transfer* transfer = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &transfer);
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      curl_multi_remove_handle(multi.get(), easy);
      --active;
      // Some servers refuse HEAD where GET would succeed.
      if (transfer->head && code == CURLE_OK && status >= 400) {
        // The same handle goes round again with a fresh time limit. With `head` now false a second
        // error is final, and if the handle cannot be added again the HEAD status is reported
        // below.
        transfer->head = false;
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        if (curl_multi_add_handle(multi.get(), easy) == CURLM_OK) {
          ++active;
          continue;
        }
      }
      reasons_[*transfer->url] = ReasonFor(code, status, transfer->head, timeout);
      curl_easy_cleanup(easy);
    }
    startNext();
    // Sleeps until a transfer has something to do, at most a second, instead of spinning.
    if (active > 0) curl_multi_poll(multi.get(), nullptr, 0, 1000, nullptr);
  }
}

}  // namespace tessarin
