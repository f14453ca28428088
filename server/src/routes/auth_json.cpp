/*
 * Serializes stored users and issued sessions; `sessionJson` nests `userJson`, so each sign-in
 * answer shares one user shape.
 */
#include "routes/auth_json.h"

#include "util/text.h"

namespace vask::routes {

json userJson(const db::User& u) {
  json j = {{"id", u.id}, {"email", u.email}, {"role", u.role}, {"createdAt", text::isoTime(u.createdAt)}};
  // The `name` key is omitted, not sent as null, when unset.
  if (u.name) j["name"] = *u.name;
  return j;
}

json sessionJson(const auth::IssuedSession& s) {
  return {{"accessToken", s.accessToken}, {"refreshToken", s.refreshToken}, {"user", userJson(s.user)}};
}

}  // namespace vask::routes
