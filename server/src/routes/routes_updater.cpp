// The desktop updater's endpoints: the newest published release and its packages, from the
// "releases" folder of the data folder (see releases/release_catalog.h).
#include <fstream>
#include <memory>

#include "errors.h"
#include "http/request_context.h"
#include "releases/release_catalog.h"
#include "routes/routes.h"

namespace vask::routes {

using http::AuthMode;
using http::RequestContext;

namespace {

// Each call of the content provider below reads at most this many bytes, 256 KiB.
constexpr std::size_t kReadChunk = 256 * 1024;

}  // namespace

void registerUpdaterRoutes(http::Router& router, AppContext& app) {
  const auto folder = app.config.dataDir / "releases";

  // No sign-in is needed, and the reply is marked no-store. With nothing published it answers 204
  // with no body. Otherwise it sends the release description, whose package links start with the
  // public URL plus /updater/packages, which is the route below.
  router.add("GET", "/updater/latest", {.auth = AuthMode::None}, [&app, folder](RequestContext& ctx) {
    ctx.res.set_header("Cache-Control", "no-store");
    const auto release = releases::latestRelease(folder);
    if (!release) {
      ctx.sendNoContent();  // nothing published: no update
      return;
    }
    ctx.sendJson(200, releases::describeRelease(*release, app.config.effectivePublicUrl(app.http.port()) + "/updater/packages"));
  });

  router.add("GET", "/updater/packages/{file}", {.auth = AuthMode::None}, [folder](RequestContext& ctx) {
    const std::string& name = ctx.param("file");
    // Only a name that isPackageFileName accepts is joined onto the releases folder. A rejected
    // name, a missing file and a path that is not a regular file all get the same 404.
    if (!releases::isPackageFileName(name)) throw ApiError::notFound("Package not found");
    const auto path = folder / name;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || !std::filesystem::is_regular_file(path, ec)) throw ApiError::notFound("Package not found");
    // The stream is held by shared_ptr inside the content provider's lambda, so it stays open
    // across every call httplib makes to that provider.
    auto file = std::make_shared<std::ifstream>(path, std::ios::binary);
    if (!*file) throw ApiError::notFound("Package not found");
    ctx.res.set_header("Cache-Control", "no-store");
    ctx.res.set_content_provider(static_cast<size_t>(size), "application/gzip",
                                 [file](size_t offset, size_t length, httplib::DataSink& sink) {
                                   // Each call seeks to the offset httplib asks for and reads at
                                   // most 256 KiB from there. A read that yields nothing returns
                                   // false, and a failed sink write also stops the transfer.
                                   std::vector<char> buffer(std::min(length, kReadChunk));
                                   file->seekg(static_cast<std::streamoff>(offset));
                                   file->read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
                                   const auto n = file->gcount();
                                   if (n <= 0) return false;
                                   return sink.write(buffer.data(), static_cast<size_t>(n));
                                 });
  });
}

}  // namespace vask::routes
