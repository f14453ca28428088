// Wire JSON of a user's asset note.
#pragma once

#include <nlohmann/json.hpp>

#include "db/asset_note_repository.h"

namespace vask::routes {

// {id, symbol, content, pinned, createdAt, updatedAt} (ISO 8601 times).
nlohmann::json assetNoteJson(const db::AssetNote& note);

}  // namespace vask::routes
