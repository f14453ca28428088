#pragma once
// The page's HTTP client ("plugin:http|..."), on Qt Network. A request is described first
// (fetch: decoded and checked against the URL scope, nothing sent), then sent (fetch_send: status,
// headers and a body handle), then its body is read chunk by chunk (fetch_read_body); either half
// can be cancelled. Redirects are followed only while they stay inside the scope. Cookies are
// neither sent nor kept; the page's own headers are all there is.
//
// Body handles end by themselves with the last chunk of a complete response. Bodies the page
// never reads (fire-and-forget requests) stay open only until the HTTP handles reach their
// limit: then the oldest unread ones are released to make room, and a late read of one gets
// "resource id N is invalid".
#include <QNetworkAccessManager>
#include <QObject>
#include <deque>
#include <optional>
#include <string>

#include "bridge/command_router.h"
#include "bridge/resource_table.h"
#include "security/url_scope.h"

namespace vask::http {

struct PendingRequest;
struct ResponseBody;

class HttpService final : public QObject {
 public:
  HttpService(security::UrlScope scope, bridge::ResourceTable& resources, QObject* parent = nullptr);
  ~HttpService() override;

  std::optional<std::string> registerCommands(bridge::CommandRouter& router);

  // At most this many body bytes wait in memory per response; the network reads on as the page
  // takes chunks.
  static constexpr qint64 kReadBufferBytes = 1024 * 1024;
  static constexpr qint64 kChunkBytes = 64 * 1024;

 private:
  void send(bridge::ResourceId rid, bridge::CommandReply reply);
  void headersArrived(bridge::ResourceId rid);
  void requestFailed(bridge::ResourceId rid, const std::string& message);
  void readBody(bridge::ResourceId rid, bridge::CommandReply reply);
  void serveRead(bridge::ResourceId rid);
  void cancel(bridge::ResourceId rid);
  void cancelBody(bridge::ResourceId rid);
  // Releases the oldest unread bodies while the HTTP handles are at their limit.
  void makeRoom();

  security::UrlScope scope_;
  bridge::ResourceTable& resources_;
  QNetworkAccessManager manager_;
  std::deque<bridge::ResourceId> unreadBodies_;  // body handles in the order they were given out
};

}  // namespace vask::http
