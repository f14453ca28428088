// The wire form of accounts and sessions, shared by every route that signs someone in.
#pragma once

#include "auth/auth_service.h"
#include "db/repositories.h"
#include "util/json.h"

namespace vask::routes {

// The user record the client stores: id, email, name (when set), role, createdAt.
json userJson(const db::User& user);
// What every sign-in answers: {accessToken, refreshToken, user}.
json sessionJson(const auth::IssuedSession& session);

}  // namespace vask::routes
