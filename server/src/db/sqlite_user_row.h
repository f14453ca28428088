// How a `users` row is read, shared by the repositories that load accounts.
#pragma once

#include "db/database.h"
#include "db/repositories.h"

namespace vask::db {

// The columns `readUserRow` expects, in its order.
inline constexpr const char* kUserColumns = "id, email, name, role, password_hash, token_epoch, created_at, email_verified_at IS NOT NULL";

User readUserRow(const Statement& st);

}  // namespace vask::db
