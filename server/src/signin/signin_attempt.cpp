/*
 * Checks the pieces of a provider sign-in hand-over (the `state` string and the verifier) and
 * holds finished results in AttemptResults until a poll takes them. AttemptResults pairs a map of
 * live entries with a deque of keys in insertion order. Each entry carries a sequence number, so a
 * deque pair whose number no longer matches its map entry is recognised as left over from a
 * replaced or taken result and skipped. Every method that touches the two containers holds the one
 * mutex.
 */
#include "signin/signin_attempt.h"

#include "auth/token_hash.h"
#include "util/text.h"

namespace vask::signin {

namespace {
bool isLowerHex(std::string_view s, std::size_t length) {
  if (s.size() != length) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}
}  // namespace

std::optional<SignInState> parseSignInState(std::string_view state) {
  const auto bar1 = state.find('|');
  if (bar1 == std::string_view::npos) return std::nullopt;
  const auto bar2 = state.find('|', bar1 + 1);
  if (bar2 == std::string_view::npos || state.find('|', bar2 + 1) != std::string_view::npos) return std::nullopt;
  const auto hash = state.substr(0, bar1);
  const auto platform = state.substr(bar1 + 1, bar2 - bar1 - 1);
  const auto callback = state.substr(bar2 + 1);
  if (!isLowerHex(hash, 64)) return std::nullopt;
  if (platform != "desktop" && platform != "ipad") return std::nullopt;
  if (callback != kAppCallbackUrl) return std::nullopt;
  return SignInState{std::string(hash), std::string(platform)};
}

bool isWellFormedVerifier(std::string_view verifier) {
  if (verifier.size() < 32 || verifier.size() > 128) return false;
  for (char c : verifier) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string attemptHashOf(std::string_view verifier) { return text::toHex(auth::hashToken(verifier)); }

AttemptResults::AttemptResults(const Clock& clock, std::int64_t ttlMillis, std::size_t maxEntries)
    : clock_(clock), ttlMillis_(ttlMillis), maxEntries_(maxEntries == 0 ? 1 : maxEntries) {}

void AttemptResults::putSuccess(const std::string& provider, const std::string& attemptHash, json session) {
  Result r;
  r.ok = true;
  r.session = std::move(session);
  put(provider + "|" + attemptHash, std::move(r), true);
}

void AttemptResults::putFailure(const std::string& provider, const std::string& attemptHash, std::string message,
                                std::string code) {
  Result r;
  r.error = std::move(message);
  r.code = std::move(code);
  put(provider + "|" + attemptHash, std::move(r), false);
}

void AttemptResults::put(const std::string& key, Result result, bool replaceFailure) {
  const std::int64_t now = clock_.nowMillis();
  std::lock_guard lock(mutex_);
  evict(now);
  // An unexpired failure gives way only to a success, and an unexpired success is never replaced;
  // an expired entry is simply overwritten.
  if (auto it = entries_.find(key); it != entries_.end() && it->second.expiresAt > now) {
    if (!replaceFailure || it->second.result.ok) return;
  }
  // The new seq makes any older deque pair for this key stale, so trimming and eviction skip it
  // instead of deleting the new entry.
  const std::uint64_t seq = nextSeq_++;
  entries_[key] = Entry{std::move(result), now + ttlMillis_, seq};
  order_.emplace_back(key, seq);
  // Stale pairs count toward the deque's size, so this bound also caps entries_; popping a stale
  // pair frees a slot without dropping a live result.
  while (order_.size() > maxEntries_) {
    const auto& [oldKey, oldSeq] = order_.front();
    if (auto it = entries_.find(oldKey); it != entries_.end() && it->second.seq == oldSeq) entries_.erase(it);
    order_.pop_front();
  }
}

void AttemptResults::evict(std::int64_t now) {
  // Every entry lives equally long, so the oldest stored expire first.
  while (!order_.empty()) {
    const auto& [key, seq] = order_.front();
    auto it = entries_.find(key);
    const bool current = it != entries_.end() && it->second.seq == seq;
    // Stops at the first live, unexpired entry; pairs for replaced or taken results are dropped as
    // they reach the front.
    if (current && it->second.expiresAt > now) break;
    if (current) entries_.erase(it);
    order_.pop_front();
  }
}

std::optional<AttemptResults::Result> AttemptResults::take(const std::string& provider, const std::string& attemptHash) {
  const std::int64_t now = clock_.nowMillis();
  std::lock_guard lock(mutex_);
  auto it = entries_.find(provider + "|" + attemptHash);
  if (it == entries_.end()) return std::nullopt;
  // take leaves the key's deque pair in place; evict or trimming pops it later, because the map no
  // longer holds a matching seq.
  if (it->second.expiresAt <= now) {
    entries_.erase(it);
    return std::nullopt;
  }
  Result r = std::move(it->second.result);
  entries_.erase(it);
  return r;
}

// Counts entries still in the map, which may include expired ones that no put has evicted yet.
std::size_t AttemptResults::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace vask::signin
