/*
 * Decodes application/x-www-form-urlencoded text, taken from a URL's query or a form post body,
 * into fields looked up by name. parse splits on '&', splits each part at its first '=', decodes
 * both halves and fails with a message in error on bad encoding or more than kMaxFields fields.
 * The two entry points only choose the text and, for posts, check the content type and size first.
 */
#include "http/form_fields.h"

#include "util/text.h"

namespace vask::http {

namespace {
// '+' becomes a space before percent-decoding, so an encoded "%2B" still comes out as '+'; invalid
// UTF-8 or an embedded NUL rejects the component.
std::optional<std::string> decodeComponent(std::string_view raw) {
  std::string plus(raw);
  for (char& c : plus)
    if (c == '+') c = ' ';
  auto decoded = text::percentDecode(plus);
  if (!decoded || !text::isValidUtf8(*decoded) || decoded->find('\0') != std::string::npos) return std::nullopt;
  return decoded;
}
}  // namespace

std::optional<FormFields> FormFields::parse(std::string_view text, std::string& error) {
  FormFields out;
  std::size_t pos = 0;
  // Setting pos to size+1 after the last part makes `<=` process the final segment exactly once;
  // empty parts, as in "a=1&&b=2" or empty text, are skipped.
  while (pos <= text.size()) {
    const auto amp = text.find('&', pos);
    const auto part = text.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
    pos = amp == std::string_view::npos ? text.size() + 1 : amp + 1;
    if (part.empty()) continue;
    const auto eq = part.find('=');
    auto name = decodeComponent(part.substr(0, eq));
    // A part without '=' gets an empty value: "flag" gives flag = "".
    auto value = decodeComponent(eq == std::string_view::npos ? std::string_view() : part.substr(eq + 1));
    if (!name || !value) {
      error = "The request is not correctly encoded.";
      return std::nullopt;
    }
    if (out.fields_.size() >= kMaxFields) {
      error = "The request has too many fields.";
      return std::nullopt;
    }
    out.fields_.emplace(std::move(*name), std::move(*value));
  }
  return out;
}

std::optional<FormFields> FormFields::fromQuery(const httplib::Request& req, std::string& error) {
  const std::string& target = req.target;
  const auto q = target.find('?');
  // No '?' parses empty text, giving no fields rather than an error.
  return parse(q == std::string::npos ? std::string_view() : std::string_view(target).substr(q + 1), error);
}

std::optional<FormFields> FormFields::fromFormPost(const httplib::Request& req, std::size_t maxBytes,
                                                   std::string& error) {
  const std::string type = text::toLower(req.get_header_value("Content-Type"));
  // A prefix test on the lowercased type, so "application/x-www-form-urlencoded; charset=utf-8"
  // passes.
  if (type.rfind("application/x-www-form-urlencoded", 0) != 0) {
    error = "The request must be a form post.";
    return std::nullopt;
  }
  if (req.body.size() > maxBytes) {
    error = "The request is too large.";
    return std::nullopt;
  }
  return parse(req.body, error);
}

std::optional<std::string> FormFields::get(const std::string& name) const {
  auto it = fields_.find(name);
  if (it == fields_.end()) return std::nullopt;
  return it->second;
}

}  // namespace vask::http
