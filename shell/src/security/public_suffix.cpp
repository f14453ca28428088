#include "security/public_suffix.h"

#include <libpsl.h>

namespace vask::security {

namespace {

// The newest list on the machine (the distribution's file), or the one built into the library.
const psl_ctx_t* suffixList() {
  static const psl_ctx_t* list = [] {
    const psl_ctx_t* latest = psl_latest(nullptr);
    return latest ? latest : psl_builtin();
  }();
  return list;
}

}  // namespace

std::string registrableDomain(std::string_view host) {
  const psl_ctx_t* list = suffixList();
  if (!list || host.empty() || host.find('.') == std::string_view::npos) return {};
  const std::string name(host);
  const char* domain = psl_registrable_domain(list, name.c_str());
  return domain ? std::string(domain) : std::string();
}

}  // namespace vask::security
