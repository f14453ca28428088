// Cross-origin access for the desktop shell's application origin and for the web UI's own
// origins. Requests carry a bearer header, not cookies, so credentials are never allowed.
#pragma once

#include <httplib.h>

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace vask::http {

class Cors {
public:
  explicit Cors(std::vector<std::string> extraOrigins);

  // Adds the origins under which this server itself serves the web UI.
  void addServedOrigins(const std::string& host, int port);
  bool allowed(const std::string& origin) const;

  // Sets Access-Control-Allow-Origin (and Vary) on an answer to an allowed origin.
  void decorate(const httplib::Request& req, httplib::Response& res) const;
  // Answers an OPTIONS preflight: 204, with the allow headers only for an allowed origin.
  void preflight(const httplib::Request& req, httplib::Response& res) const;

private:
  mutable std::mutex mutex_;
  std::set<std::string> origins_;
};

}  // namespace vask::http
