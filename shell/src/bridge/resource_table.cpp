/*
 * Keeps the page's handles in a map from id to resource, plus a second map counting open handles
 * per family. add, erase and close keep both maps in step, so the per-family limit follows every
 * removal.
 */
#include "bridge/resource_table.h"

namespace vask::bridge {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
  const std::string_view family = resource->family();
  // The limit is checked before an id is taken, so a refused add consumes no id.
  if (count(family) >= kMaxOpen) throw std::runtime_error("too many open resources; close some first");
  // Ids are never reused within a run, so a stale handle can never reach someone else's object.
  while (next_ == 0 || resources_.count(next_)) ++next_;
  const ResourceId rid = next_++;
  resources_.emplace(rid, std::move(resource));
  auto counted = perFamily_.find(family);
  if (counted == perFamily_.end()) counted = perFamily_.emplace(std::string(family), 0).first;
  ++counted->second;
  return rid;
}

std::size_t ResourceTable::count(std::string_view family) const {
  const auto found = perFamily_.find(family);
  return found == perFamily_.end() ? 0 : found->second;
}

void ResourceTable::erase(ResourceId rid) {
  const auto found = resources_.find(rid);
  if (found == resources_.end()) return;
  const auto counted = perFamily_.find(found->second->family());
  if (counted != perFamily_.end() && counted->second > 0) --counted->second;
  resources_.erase(found);
}

void ResourceTable::close(ResourceId rid) {
  auto found = resources_.find(rid);
  if (found == resources_.end()) throw InvalidResource(rid);
  // The resource is held here before erase drops the table's reference. closed() runs only after
  // removal, so the handle is already gone when it runs, even if it throws.
  auto resource = found->second;
  erase(rid);
  resource->closed();
}

}  // namespace vask::bridge
