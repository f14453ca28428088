#pragma once
// Handles the page holds on native objects (open stores, HTTP requests, response bodies). A
// handle is a number; a closed or unknown one is refused with "resource id N is invalid", the
// text the page recognises to drop its handle and reopen. Main thread only.
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "bridge/command_args.h"

namespace vask::bridge {

class Resource {
 public:
  virtual ~Resource() = default;
  // Called once when the handle is closed or taken out of the table for good.
  virtual void closed() {}
};

class InvalidResource : public std::invalid_argument {
 public:
  explicit InvalidResource(ResourceId rid) : std::invalid_argument("resource id " + std::to_string(rid) + " is invalid") {}
};

class ResourceTable {
 public:
  static constexpr std::size_t kMaxOpen = 4096;

  // Throws std::runtime_error when the page already holds kMaxOpen handles.
  ResourceId add(std::shared_ptr<Resource> resource);

  template <typename T>
  std::shared_ptr<T> get(ResourceId rid) const {
    auto found = resources_.find(rid);
    if (found == resources_.end()) throw InvalidResource(rid);
    auto typed = std::dynamic_pointer_cast<T>(found->second);
    if (!typed) throw InvalidResource(rid);
    return typed;
  }

  // Removes the handle without calling closed(): ownership moves to the caller.
  template <typename T>
  std::shared_ptr<T> take(ResourceId rid) {
    auto typed = get<T>(rid);
    resources_.erase(rid);
    return typed;
  }

  // Removes the handle and tells the resource; throws InvalidResource for an unknown id.
  void close(ResourceId rid);
  bool contains(ResourceId rid) const { return resources_.count(rid) != 0; }
  std::size_t size() const { return resources_.size(); }

 private:
  std::map<ResourceId, std::shared_ptr<Resource>> resources_;
  ResourceId next_ = 1;
};

}  // namespace vask::bridge
