#pragma once
// Serves the application protocol from the embedded asset table.
#include <QWebEngineUrlSchemeHandler>
#include <string>

#include "assets/asset_table.h"

namespace vask::assets {

class AssetSchemeHandler : public QWebEngineUrlSchemeHandler {
 public:
  AssetSchemeHandler(const AssetTable& table, std::string contentSecurityPolicy, QObject* parent = nullptr);
  void requestStarted(QWebEngineUrlRequestJob* job) override;

  // Registers the scheme with the web engine; must run before the application object exists.
  static void registerScheme();

 private:
  const AssetTable& table_;
  std::string contentSecurityPolicy_;
};

}  // namespace vask::assets
