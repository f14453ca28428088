// Fields of an application/x-www-form-urlencoded text: an HTML form's post body, or a URL query.
// Strict on purpose: a malformed escape, invalid UTF-8 or a NUL byte makes the whole text invalid
// rather than a silently altered value.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <httplib.h>

namespace vask::http {

class FormFields {
public:
  static constexpr std::size_t kMaxFields = 64;

  // Nullopt, with `error` set to a sentence for the user, when the text is not well formed.
  static std::optional<FormFields> parse(std::string_view text, std::string& error);
  // The request's URL query.
  static std::optional<FormFields> fromQuery(const httplib::Request& req, std::string& error);
  // The request's body, which must be a form post of at most `maxBytes`.
  static std::optional<FormFields> fromFormPost(const httplib::Request& req, std::size_t maxBytes,
                                                std::string& error);

  // The value of a field given once; nullopt when absent. Check `repeated` where a duplicate
  // would be ambiguous.
  std::optional<std::string> get(const std::string& name) const;
  bool has(const std::string& name) const { return fields_.count(name) > 0; }
  bool repeated(const std::string& name) const { return fields_.count(name) > 1; }

private:
  std::multimap<std::string, std::string> fields_;
};

}  // namespace vask::http
