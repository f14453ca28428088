/*
 * Filters every Qt and web engine log message through the terminal filter before passing it on.
 * Each message's type is mapped to a filter level and shown to shouldPrint, and only then handed
 * unchanged to the handler that was installed before. The verbose flag and that previous handler
 * are file-level state: installLogFilter writes them, and each message reads them.
 */
#include "app/quiet_logging.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <atomic>

#include "config/log_filter.h"

namespace vask::app {

namespace {

std::atomic<bool> gVerbose{false};
QtMessageHandler gNext = nullptr;

config::LogLevel levelOf(QtMsgType type) {
  switch (type) {
    case QtDebugMsg: return config::LogLevel::Debug;
    case QtInfoMsg: return config::LogLevel::Info;
    case QtWarningMsg: return config::LogLevel::Warning;
    case QtCriticalMsg: return config::LogLevel::Critical;
    case QtFatalMsg: return config::LogLevel::Fatal;
  }
  // Reached only for a type value outside the enum; such a message is filtered as a warning.
  return config::LogLevel::Warning;
}

void filterMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  const QByteArray text = message.toUtf8();
  const config::LogLine line{levelOf(type), context.category ? context.category : "default",
                             std::string_view(text.constData(), static_cast<size_t>(text.size()))};
  if (!config::shouldPrint(line, gVerbose.load())) return;
  if (gNext) gNext(type, context, message);
}

}  // namespace

void installLogFilter(bool verbose) {
  gVerbose = verbose;
  QtMessageHandler previous = qInstallMessageHandler(filterMessage);
  // A second call gets filterMessage back, so gNext keeps the first call's handler and only the
  // verbose flag changes; filterMessage never calls itself.
  if (previous != filterMessage) gNext = previous;
}

}  // namespace vask::app
