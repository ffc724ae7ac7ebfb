#pragma once

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

namespace tessarin {

// Asks the servers of http(s) URLs whether what they name exists: each URL once, at most
// eight at a time, each within the time limit, following up to five redirects, with a HEAD
// request first and a GET when the server refuses HEAD with an error status.
class ExternalLinks {
 public:
  // A URL to check (without its fragment); one given again is checked once.
  void Add(const std::string& url);
  void CheckAll(std::chrono::milliseconds timeout);
  // Why the URL is broken once checked; empty when its server answered with success.
  std::string Reason(const std::string& url) const;

  static constexpr int kAtOnce = 8;
  static constexpr long kMaxRedirects = 5;

 private:
  std::vector<std::string> urls_;
  std::unordered_map<std::string, std::string> reasons_;
};

}  // namespace tessarin
