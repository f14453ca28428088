/*
 * Builds small standalone HTML pages around one inline stylesheet and sends them with headers that
 * keep them out of caches and frames. messagePage wraps a heading and a sentence in a card.
 * htmlDocument supplies the head and the styles. sendHtml sets the status, body and headers on the
 * response.
 */
#include "web/html_page.h"

#include "util/text.h"

namespace vask::web {

namespace {
// Inlined into every page, so a page needs no other request to render. Pages pick from its
// classes, such as card, muted, badge, error and identity.
const char* kStyle = R"css(
*{box-sizing:border-box}
body{background:#09090b;color:#fafaf9;font:15px/1.45 system-ui,-apple-system,"Segoe UI",sans-serif;display:grid;place-items:center;min-height:100vh;margin:0;padding:24px}
.card{width:min(420px,92vw);background:#111113;border:1px solid #27272a;border-radius:14px;padding:28px;display:grid;gap:16px}
h1{font-size:21px;margin:0;font-weight:600}
p{margin:0;color:#d4d4d8}
.muted{color:#a1a1aa;font-size:13px}
.badge{justify-self:start;font-size:12px;color:#fbbf24;border:1px solid #78350f;background:#1c1408;border-radius:999px;padding:2px 10px}
.error{color:#fca5a5;background:#2a1212;border:1px solid #7f1d1d;border-radius:8px;padding:8px 10px;font-size:14px}
form{display:grid;gap:12px;margin:0}
label{display:grid;gap:6px;font-size:13px;color:#a1a1aa}
input[type=text],input[type=email]{font:inherit;padding:10px;border-radius:8px;border:1px solid #3f3f46;background:#18181b;color:inherit}
input:focus,button:focus-visible{outline:2px solid #60a5fa;outline-offset:1px}
.check{display:flex;align-items:center;gap:8px;font-size:14px;color:#e4e4e7}
button{font:inherit;padding:10px 14px;border-radius:8px;border:1px solid #3f3f46;background:#18181b;color:inherit;cursor:pointer}
button.primary{background:#fafaf9;color:#09090b;border-color:#fafaf9;font-weight:600}
button:hover{border-color:#71717a}
.identities{display:grid;gap:8px}
.identity{display:flex;align-items:center;gap:12px;text-align:left;width:100%}
.avatar{flex:none;width:34px;height:34px;border-radius:50%;display:grid;place-items:center;background:#27272a;color:#e4e4e7;font-weight:600;font-size:13px}
.who{display:grid;min-width:0}.who span:last-child{color:#a1a1aa;font-size:13px;overflow:hidden;text-overflow:ellipsis}
.divider{display:flex;align-items:center;gap:10px;color:#71717a;font-size:12px}
.divider::before,.divider::after{content:"";flex:1;border-top:1px solid #27272a}
.actions{display:flex;gap:10px;justify-content:flex-end}
code{font-size:13px;color:#e4e4e7;word-break:break-all}
)css";
}  // namespace

// Only the title is escaped here. `bodyHtml` is copied verbatim, so the caller must already have
// escaped every value inside it.
std::string htmlDocument(std::string_view title, std::string_view bodyHtml) {
  std::string out;
  out += "<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         "<meta name=\"referrer\" content=\"no-referrer\"><title>";
  out += text::htmlEscape(title);
  out += "</title><style>";
  out += kStyle;
  out += "</style></head>\n<body>";
  // Inserted unescaped, so markup from messagePage and other callers renders as HTML.
  out += bodyHtml;
  out += "</body></html>\n";
  return out;
}

// Heading and message are escaped before the card markup goes around them, so text like "<b>" is
// shown literally.
std::string messagePage(std::string_view title, std::string_view heading, std::string_view message) {
  return htmlDocument(title, "<main class=\"card\"><h1>" + text::htmlEscape(heading) + "</h1><p>" +
                                 text::htmlEscape(message) + "</p></main>");
}

// Each call replaces the body and sets these headers, whatever the handler had set before.
void sendHtml(httplib::Response& res, int status, const std::string& html) {
  res.status = status;
  res.set_content(html, "text/html; charset=utf-8");
  // no-store keeps browsers and proxies from keeping a copy of pages that carry per-request
  // results.
  res.set_header("Cache-Control", "no-store");
  res.set_header("Referrer-Policy", "no-referrer");
  // DENY stops any site from showing the page inside a frame. nosniff makes the browser keep the
  // declared text/html type.
  res.set_header("X-Frame-Options", "DENY");
  res.set_header("X-Content-Type-Options", "nosniff");
}

}  // namespace vask::web
