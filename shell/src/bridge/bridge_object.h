#pragma once
// The one C++ object the page's bridge script talks to over QWebChannel.
#include <QObject>
#include <QString>

#include "bridge/command_router.h"

namespace vask::bridge {

class BridgeObject : public QObject {
  Q_OBJECT
 public:
  explicit BridgeObject(const CommandRouter& router, QObject* parent = nullptr);

  // Called by the page: settles later through `settled` with the same call id.
  Q_INVOKABLE void invoke(const QString& windowLabel, const QString& command, const QString& argsJson, double callId);

  // Sends an event to every listener in the page; the payload is JSON text ("null" for none).
  void emitToPage(const QString& eventName, const QString& payloadJson);

 signals:
  void settled(double callId, bool ok, const QString& payload);
  void shellEvent(const QString& eventName, const QString& payloadJson);

 private:
  const CommandRouter& router_;
};

}  // namespace vask::bridge
