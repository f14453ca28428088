#include "crash/ingest_transport.h"

#include <httplib.h>

namespace vask::crash {

namespace {

// Short limits: a report that cannot go out quickly waits in the spool, and quitting never hangs
// on an unreachable service for long.
constexpr int kConnectSeconds = 3;
constexpr int kTransferSeconds = 5;

}  // namespace

EnvelopeSender::Outcome outcomeForStatus(int status) {
  if (status >= 200 && status < 300) return EnvelopeSender::Outcome::Delivered;
  if (status >= 400 && status < 500 && status != 408 && status != 429) return EnvelopeSender::Outcome::Refused;
  return EnvelopeSender::Outcome::Failed;
}

EnvelopeSender::Post makeIngestTransport(const ProjectKey& key, std::string clientName) {
  const std::string origin = key.origin();
  const std::string path = key.envelopePath();
  // The service's envelope protocol names its authentication header and fields this way.
  const std::string auth = "Sentry sentry_version=7, sentry_client=" + clientName + ", sentry_key=" + key.publicKey;
  return [origin, path, auth](const std::string& envelope) {
    httplib::Client client(origin);
    client.set_connection_timeout(kConnectSeconds);
    client.set_read_timeout(kTransferSeconds);
    client.set_write_timeout(kTransferSeconds);
    client.set_follow_location(false);
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    client.enable_server_certificate_verification(true);
#endif
    const httplib::Headers headers = {{"X-Sentry-Auth", auth}};
    const auto result = client.Post(path, headers, envelope, "application/x-sentry-envelope");
    return result ? outcomeForStatus(result->status) : EnvelopeSender::Outcome::Failed;
  };
}

}  // namespace vask::crash
