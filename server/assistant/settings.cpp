/*
 * Validates the "assistant" configuration object and builds AssistantSettings from the struct
 * defaults. Unknown keys, out-of-range numbers and wrongly typed values throw
 * std::invalid_argument. Each message is prefixed with the setting's path, such as
 * "assistant.model.maxTokens". The model section is optional; when present, its URL, name and
 * limits are checked before it fills the optional.
 */
#include "assistant/settings.h"

#include <stdexcept>

namespace vask::assistant {

namespace {

int intIn(const json& obj, const char* key, int fallback, int lo, int hi, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  // Fractions fail is_number_integer, and the bounds are compared as long long so huge values are
  // rejected before narrowing to int.
  if (!it->is_number_integer() || it->get<long long>() < lo || it->get<long long>() > hi)
    throw std::invalid_argument(where + key + " must be a whole number from " + std::to_string(lo) + " to " +
                                std::to_string(hi));
  return it->get<int>();
}

std::string text(const json& obj, const char* key, bool required, const std::string& where) {
  auto it = obj.find(key);
  // An explicit null counts as absent.
  if (it == obj.end() || it->is_null()) {
    if (required) throw std::invalid_argument(where + key + " is required");
    return {};
  }
  if (!it->is_string()) throw std::invalid_argument(where + key + " must be text");
  return it->get<std::string>();
}

bool isLoopbackUrl(const std::string& url) {
  // rfind at position 0 is a starts-with test for each prefix.
  for (const char* prefix : {"http://127.", "http://localhost:", "http://localhost/", "http://[::1]"})
    if (url.rfind(prefix, 0) == 0) return true;
  return url == "http://localhost";
}

}  // namespace

AssistantSettings parseAssistantSettings(const json& j) {
  AssistantSettings s;
  if (j.is_null()) return s;
  if (!j.is_object()) throw std::invalid_argument("assistant must be an object");
  static const char* kKeys[] = {"pieceDelayMs", "wordsPerPiece", "model"};
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    // Every key is checked before any value is read, so a misspelled key is reported even when all
    // other settings are valid.
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) throw std::invalid_argument("assistant: unknown setting " + it.key());
  }
  s.pieceDelayMs = intIn(j, "pieceDelayMs", s.pieceDelayMs, 0, 2000, "assistant.");
  s.wordsPerPiece = intIn(j, "wordsPerPiece", s.wordsPerPiece, 1, 50, "assistant.");
  if (auto m = j.find("model"); m != j.end() && !m->is_null()) {
    if (!m->is_object()) throw std::invalid_argument("assistant.model must be an object");
    const std::string where = "assistant.model.";
    if (m->contains("apiKey"))
      throw std::invalid_argument(where + "apiKey is not accepted: name an environment variable in apiKeyEnv instead");
    ModelSettings ms;
    ms.baseUrl = text(*m, "baseUrl", true, where);
    while (!ms.baseUrl.empty() && ms.baseUrl.back() == '/') ms.baseUrl.pop_back();
    // Questions and the API key travel to this address: HTTPS anywhere, plain HTTP only to a model
    // server on this machine.
    if (ms.baseUrl.rfind("https://", 0) != 0 && !isLoopbackUrl(ms.baseUrl))
      throw std::invalid_argument(where +
                                  "baseUrl must be an https:// address, or an http:// address on this machine "
                                  "(127.0.0.1, localhost or [::1])");
    if (ms.baseUrl.size() <= 8) throw std::invalid_argument(where + "baseUrl has no host");
    ms.model = text(*m, "model", true, where);
    ms.apiKeyEnv = text(*m, "apiKeyEnv", false, where);
    ms.timeoutSeconds = intIn(*m, "timeoutSeconds", ms.timeoutSeconds, 1, 600, where);
    ms.maxTokens = intIn(*m, "maxTokens", ms.maxTokens, 16, 32000, where);
    if (auto t = m->find("temperature"); t != m->end()) {
      // Unlike the integer settings, any number in range is accepted, fractions included.
      if (!t->is_number() || t->get<double>() < 0 || t->get<double>() > 2)
        throw std::invalid_argument(where + "temperature must be a number from 0 to 2");
      ms.temperature = t->get<double>();
    }
    s.model = std::move(ms);
  }
  return s;
}

}  // namespace vask::assistant
