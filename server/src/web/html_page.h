// Small server-rendered pages (sign-in results, the development identity provider) in the app's
// dark style. Callers escape every value they write into the HTML with text::htmlEscape.
#pragma once

#include <httplib.h>

#include <string>
#include <string_view>

namespace vask::web {

// A whole document: `title` is escaped here; `bodyHtml` is written as given.
std::string htmlDocument(std::string_view title, std::string_view bodyHtml);

// A card with a heading and one sentence (both escaped).
std::string messagePage(std::string_view title, std::string_view heading, std::string_view message);

// Sends the page uncached, without a referrer and never inside a frame.
void sendHtml(httplib::Response& res, int status, const std::string& html);

}  // namespace vask::web
