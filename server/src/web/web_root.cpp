#include "web/web_root.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "http/router.h"
#include "log.h"
#include "util/text.h"
#include "web/accept_encoding.h"
#include "web/brotli_encode.h"
#include "web/file_validators.h"

namespace vask::web {

namespace fs = std::filesystem;

namespace {

std::optional<std::string> readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return std::move(ss).str();
}

// Sends `body` as it is. cpp-httplib compresses a body set with set_content() by itself; one handed
// over through a content provider it leaves alone. The provider shares the bytes with the cache,
// so an entry evicted while it is being sent stays alive until the send ends.
void sendUntouched(httplib::Response& res, std::shared_ptr<const std::string> body, const std::string& type) {
  if (body->empty()) {  // httplib compresses nothing empty, and a provider needs a length above 0
    res.set_content(std::string(), type);
    return;
  }
  const std::size_t size = body->size();
  res.set_content_provider(size, type.c_str(),
                           [body = std::move(body)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return sink.write(body->data() + offset, std::min(length, body->size() - offset));
                           });
}

void addVary(httplib::Response& res, const std::string& header) {
  const std::string vary = res.get_header_value("Vary");
  res.headers.erase("Vary");
  res.set_header("Vary", vary.empty() ? header : vary + ", " + header);
}

}  // namespace

WebRoot::WebRoot(std::optional<fs::path> root, WebRootLimits limits)
    : limits_(limits), brotli_(limits.cacheBytes, brotliCompress) {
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

bool WebRoot::compressible(std::string_view type) {
  return (type.rfind("text/", 0) == 0 && type != "text/event-stream") || type == "image/svg+xml" ||
         type == "application/xml";
}

bool WebRoot::sendFile(const httplib::Request& req, const fs::path& file, std::string_view rawPath,
                       httplib::Response& res) {
  std::error_code sizeError, timeError;
  const FileVersion version{fs::file_size(file, sizeError), fs::last_write_time(file, timeError)};
  if (sizeError || timeError) return false;
  const std::string type = contentTypeFor(file);
  const std::string etag = etagOf(version);
  res.status = 200;
  res.set_header("X-Content-Type-Options", "nosniff");
  res.set_header("ETag", etag);
  res.set_header("Last-Modified", httpDate(version.modified));
  if (file.filename() == "index.html") {
    res.set_header("Cache-Control", "no-cache");
  } else if (rawPath.rfind("/assets/", 0) == 0) {
    // Vite names these files by content hash: a changed file gets a new name.
    res.set_header("Cache-Control", "public, max-age=31536000, immutable");
  } else {
    res.set_header("Cache-Control", "public, max-age=3600");
  }
  const bool compress = compressible(type);
  if (compress) addVary(res, "Accept-Encoding");
  if (ifNoneMatchHits(req.get_header_value("If-None-Match"), etag)) {
    res.status = 304;
    return true;
  }

  const std::string acceptEncoding = req.get_header_value("Accept-Encoding");
  if (compress && acceptsCoding(acceptEncoding, "br") && version.size <= limits_.largestCompressedFile) {
    CompressedFileCache::Body body;
    try {
      body = brotli_.get(file.string(), version, [&]() -> std::optional<std::string> {
        auto plain = readFile(file);
        // A file being rewritten: keep nothing, the next request sees its new version.
        if (plain && plain->size() != version.size) return std::nullopt;
        return plain;
      });
    } catch (const std::exception& e) {
      log::warn("web_compression_failed", {{"path", std::string(rawPath)}, {"error", e.what()}});
    }
    if (body) {
      sendUntouched(res, std::move(body), type);
      res.set_header("Content-Encoding", "br");
      return true;
    }
  }

  auto plain = readFile(file);
  if (!plain) return false;
  // httplib would pick Brotli for any header that mentions "br" (even "br;q=0") and compress on
  // this request; a client left here gets the file as it is. Other clients get what httplib
  // does by itself: gzip when they ask for it, the plain file otherwise.
  if (compress && acceptEncoding.find("br") != std::string::npos)
    sendUntouched(res, std::make_shared<const std::string>(std::move(*plain)), type);
  else
    res.set_content(std::move(*plain), type);
  return true;
}

bool WebRoot::serve(const httplib::Request& req, std::string_view rawPath, bool spaFallback,
                    httplib::Response& res) {
  if (!root_) return false;
  fs::path file;
  const Lookup found = resolve(rawPath, file);
  if (found == Lookup::Found) return sendFile(req, file, rawPath, res);
  if (found == Lookup::Refused || !spaFallback) return false;
  std::error_code ec;
  const fs::path index = *root_ / "index.html";
  if (!fs::is_regular_file(index, ec)) return false;
  return sendFile(req, index, "/index.html", res);
}

bool acceptsHtml(const httplib::Request& req) {
  if (req.method != "GET" && req.method != "HEAD") return false;
  return req.get_header_value("Accept").find("text/html") != std::string::npos;
}

}  // namespace vask::web
