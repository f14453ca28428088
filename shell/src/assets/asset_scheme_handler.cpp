/*
 * Serves the embedded web UI over the application scheme. Each GET for the app host is looked up
 * in the asset table, decompressed and answered with a content type chosen from its path. The
 * entry page is also rewritten with the content security policy and a fresh nonce. registerScheme
 * must run before the application object exists; requestStarted then runs once per request, using
 * the table and policy given at construction.
 */
#include "assets/asset_scheme_handler.h"

#include <sodium.h>

#include <QBuffer>
#include <QByteArray>
#include <QUrl>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>

#include "assets/brotli_decode.h"
#include "assets/content_type.h"
#include "assets/entry_page.h"
#include "assets/request_path.h"
#include "config/app_identity.h"

namespace vask::assets {

namespace {

// Draws 16 random bytes per call and encodes them as padded base64, a 24-character string. The
// terminating null fits because the buffer size counts it.
std::string freshNonce() {
  unsigned char raw[16];
  randombytes_buf(raw, sizeof raw);
  char encoded[sodium_base64_ENCODED_LEN(sizeof raw, sodium_base64_VARIANT_ORIGINAL)];
  sodium_bin2base64(encoded, sizeof encoded, raw, sizeof raw, sodium_base64_VARIANT_ORIGINAL);
  return encoded;
}

}  // namespace

AssetSchemeHandler::AssetSchemeHandler(const AssetTable& table, std::string contentSecurityPolicy, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), table_(table), contentSecurityPolicy_(std::move(contentSecurityPolicy)) {}

void AssetSchemeHandler::registerScheme() {
  QWebEngineUrlScheme scheme(QByteArray(config::kAppScheme.data(), static_cast<int>(config::kAppScheme.size())));
  scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
  // Secure: the page gets a secure context (crypto.subtle, clipboard). CORS-enabled: module
  // scripts are fetched in CORS mode even from their own origin.
  scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
  QWebEngineUrlScheme::registerScheme(scheme);
}

void AssetSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
  const QUrl url = job->requestUrl();
  // Any method other than GET, or any other host, is denied before the table is consulted.
  if (job->requestMethod() != "GET" || url.host() != QLatin1String(config::kAppHost.data())) {
    job->fail(QWebEngineUrlRequestJob::RequestDenied);
    return;
  }
  // The query string is not part of the key; the path stays percent-encoded until checked.
  const QByteArray encodedPath = url.path(QUrl::FullyEncoded).toUtf8();
  // A path the helper rejects yields no key and is answered as not found, the same as an unknown
  // path.
  const auto key = tableKeyForRequestPath(std::string_view(encodedPath.constData(), static_cast<std::size_t>(encodedPath.size())));
  const AssetEntry* entry = key ? table_.find(*key) : nullptr;
  if (!entry) {
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
    return;
  }
  // Decoding happens on every request; nothing decompressed is kept between requests.
  auto body = brotliDecompress(table_.compressedBytes(*entry), entry->rawSize);
  if (!body) {
    job->fail(QWebEngineUrlRequestJob::RequestFailed);
    return;
  }
  // Matched on the entry's stored path, so only the exact "/index.html" entry gets a nonce and the
  // policy; every other asset is served byte for byte.
  if (entry->pathView() == "/index.html") body = prepareEntryPage(*body, contentSecurityPolicy_, freshNonce());
  // Parented to the job, so the buffer is freed along with it.
  auto* buffer = new QBuffer(job);
  buffer->setData(QByteArray(body->data(), static_cast<qsizetype>(body->size())));
  buffer->open(QIODevice::ReadOnly);
  const auto type = contentTypeFor(entry->pathView());
  job->reply(QByteArray(type.data(), static_cast<qsizetype>(type.size())), buffer);
}

}  // namespace vask::assets
