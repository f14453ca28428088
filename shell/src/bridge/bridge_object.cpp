#include "bridge/bridge_object.h"

#include <QMetaObject>
#include <QPointer>
#include <cmath>

namespace vask::bridge {

BridgeObject::BridgeObject(const CommandRouter& router, QObject* parent) : QObject(parent), router_(router) {}

void BridgeObject::invoke(const QString& windowLabel, const QString& command, const QString& argsJson, double callId) {
  if (!std::isfinite(callId)) return;  // nothing in the page could be waiting for this answer
  QPointer<BridgeObject> self(this);
  CommandReply reply([self, callId](bool ok, std::string payload) {
    // Results may come from pool threads; the page hears about them on the main thread.
    QMetaObject::invokeMethod(
        self.data(),
        [self, callId, ok, text = QString::fromStdString(payload)] {
          if (self) emit self->settled(callId, ok, text);
        },
        Qt::QueuedConnection);
  });
  const std::string origin = callerOrigin_ ? callerOrigin_() : std::string();
  router_.dispatch(windowLabel.toStdString(), origin, command.toStdString(), argsJson.toStdString(), reply);
}

void BridgeObject::emitToPage(const QString& eventName, const QString& payloadJson) {
  emit shellEvent(eventName, payloadJson);
}

}  // namespace vask::bridge
