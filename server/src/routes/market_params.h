// Query and path parameters the market routes share.
#pragma once

#include <string>
#include <vector>

#include "market/asset.h"
#include "routes/routes.h"

namespace vask::routes {

// Symbols are short and drawn from a small alphabet (AAPL, SAP.XETRA, X:BTCUSD, EURUSD=X, ^GSPC).
bool plausibleSymbol(const std::string& symbol);
// The asset a symbol names: 400 for a malformed symbol, 404 for one the market lacks.
const market::Asset& requireAsset(AppContext& app, const std::string& symbol);
// A comma list, trimmed, empty entries dropped.
std::vector<std::string> commaList(const std::string& text);

}  // namespace vask::routes
