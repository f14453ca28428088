#include "web/web_root.h"

#include <fstream>
#include <sstream>

#include "http/router.h"
#include "log.h"
#include "util/text.h"

namespace vask::web {

namespace fs = std::filesystem;

WebRoot::WebRoot(std::optional<fs::path> root) {
  if (!root) return;
  std::error_code ec;
  auto canonical = fs::canonical(*root, ec);
  if (ec || !fs::is_directory(canonical)) {
    log::warn("web_root_missing", {{"path", root->string()}});
    return;
  }
  root_ = canonical;
}

std::string WebRoot::contentTypeFor(const fs::path& file) {
  static const std::pair<const char*, const char*> types[] = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json; charset=utf-8"},
      {".map", "application/json; charset=utf-8"},
      {".webmanifest", "application/manifest+json; charset=utf-8"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
      {".avif", "image/avif"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".wasm", "application/wasm"},
      {".txt", "text/plain; charset=utf-8"},
      {".xml", "application/xml"},
      {".mp3", "audio/mpeg"},
      {".mp4", "video/mp4"},
  };
  const std::string ext = text::toLower(file.extension().string());
  for (const auto& [e, type] : types)
    if (ext == e) return type;
  return "application/octet-stream";
}

WebRoot::Lookup WebRoot::resolve(std::string_view rawPath, fs::path& out) const {
  fs::path relative;
  for (auto seg : http::splitPath(rawPath)) {
    if (seg.empty()) continue;
    auto decoded = text::percentDecode(seg);
    // A decoded separator, NUL or dot segment could step outside the root: refuse outright.
    if (!decoded || decoded->empty() || *decoded == "." || *decoded == ".." ||
        decoded->find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
      return Lookup::Refused;
    relative /= *decoded;
  }
  if (relative.empty()) relative = "index.html";
  std::error_code ec;
  const fs::path candidate = fs::canonical(*root_ / relative, ec);
  if (ec) return Lookup::Missing;
  // Symbolic links are followed by canonical(); the result must still be inside the root.
  const auto [rootEnd, unused] = std::mismatch(root_->begin(), root_->end(), candidate.begin(), candidate.end());
  (void)unused;
  if (rootEnd != root_->end()) return Lookup::Refused;
  if (!fs::is_regular_file(candidate, ec)) return Lookup::Missing;
  out = candidate;
  return Lookup::Found;
}

bool WebRoot::sendFile(const fs::path& file, std::string_view rawPath, httplib::Response& res) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  res.status = 200;
  res.set_content(ss.str(), contentTypeFor(file).c_str());
  res.set_header("X-Content-Type-Options", "nosniff");
  if (file.filename() == "index.html") {
    res.set_header("Cache-Control", "no-cache");
  } else if (rawPath.rfind("/assets/", 0) == 0) {
    // Vite names these files by content hash: a changed file gets a new name.
    res.set_header("Cache-Control", "public, max-age=31536000, immutable");
  } else {
    res.set_header("Cache-Control", "public, max-age=3600");
  }
  return true;
}

bool WebRoot::serve(std::string_view rawPath, bool spaFallback, httplib::Response& res) const {
  if (!root_) return false;
  fs::path file;
  const Lookup found = resolve(rawPath, file);
  if (found == Lookup::Found) return sendFile(file, rawPath, res);
  if (found == Lookup::Refused || !spaFallback) return false;
  std::error_code ec;
  const fs::path index = *root_ / "index.html";
  if (!fs::is_regular_file(index, ec)) return false;
  return sendFile(index, "/index.html", res);
}

bool acceptsHtml(const httplib::Request& req) {
  if (req.method != "GET" && req.method != "HEAD") return false;
  return req.get_header_value("Accept").find("text/html") != std::string::npos;
}

}  // namespace vask::web
