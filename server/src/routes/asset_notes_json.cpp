/*
 * Maps a stored asset note to its wire JSON, with createdAt and updatedAt turned into ISO 8601
 * text by text::isoTime.
 */
#include "routes/asset_notes_json.h"

#include "util/text.h"

namespace vask::routes {

nlohmann::json assetNoteJson(const db::AssetNote& n) {
  return {{"id", n.id},
          {"symbol", n.symbol},
          {"content", n.content},
          {"pinned", n.pinned},
          {"createdAt", text::isoTime(n.createdAt)},
          {"updatedAt", text::isoTime(n.updatedAt)}};
}

}  // namespace vask::routes
