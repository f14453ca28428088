#pragma once
// The one C++ object the page's bridge script talks to over QWebChannel.
#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "bridge/command_router.h"

namespace vask::bridge {

class BridgeObject : public QObject {
  Q_OBJECT
 public:
  explicit BridgeObject(const CommandRouter& router, QObject* parent = nullptr);

  // Where the origin of the document that calls comes from: the window's page, as the web engine
  // reports it. Without one every call is refused.
  void setCallerOrigin(std::function<std::string()> origin) { callerOrigin_ = std::move(origin); }

  // Called by the page: settles later through `settled` with the same call id.
  Q_INVOKABLE void invoke(const QString& windowLabel, const QString& command, const QString& argsJson, double callId);

  // Sends an event to every listener in the page; the payload is JSON text ("null" for none).
  void emitToPage(const QString& eventName, const QString& payloadJson);

 signals:
  void settled(double callId, bool ok, const QString& payload);
  void shellEvent(const QString& eventName, const QString& payloadJson);

 private:
  const CommandRouter& router_;
  std::function<std::string()> callerOrigin_;
};

}  // namespace vask::bridge
