#include "bridge/resource_table.h"

namespace vask::bridge {

ResourceId ResourceTable::add(std::shared_ptr<Resource> resource) {
  if (resources_.size() >= kMaxOpen) throw std::runtime_error("too many open resources; close some first");
  // Ids are never reused within a run, so a stale handle can never reach someone else's object.
  while (next_ == 0 || resources_.count(next_)) ++next_;
  const ResourceId rid = next_++;
  resources_.emplace(rid, std::move(resource));
  return rid;
}

void ResourceTable::close(ResourceId rid) {
  auto found = resources_.find(rid);
  if (found == resources_.end()) throw InvalidResource(rid);
  auto resource = std::move(found->second);
  resources_.erase(found);
  resource->closed();
}

}  // namespace vask::bridge
