#pragma once
// Handles the page holds on native objects (open stores, HTTP requests, response bodies). A
// handle is a number; a closed or unknown one is refused with "resource id N is invalid", the
// text the page recognises to drop its handle and reopen. Each family of handles has its own
// limit, so responses nobody reads can never keep the stores from opening. Main thread only.
#include <cstddef>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bridge/command_args.h"

namespace vask::bridge {

class Resource {
 public:
  virtual ~Resource() = default;
  // Which limit the handle counts against ("store", "http").
  virtual std::string_view family() const { return "other"; }
  // Called once when the handle is closed or taken out of the table for good.
  virtual void closed() {}
};

class InvalidResource : public std::invalid_argument {
 public:
  explicit InvalidResource(ResourceId rid) : std::invalid_argument("resource id " + std::to_string(rid) + " is invalid") {}
};

class ResourceTable {
 public:
  static constexpr std::size_t kMaxOpen = 4096;  // per family

  // Throws std::runtime_error when the page already holds kMaxOpen handles of that family.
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
    erase(rid);
    return typed;
  }

  // Removes the handle and tells the resource; throws InvalidResource for an unknown id.
  void close(ResourceId rid);
  bool contains(ResourceId rid) const { return resources_.count(rid) != 0; }
  std::size_t size() const { return resources_.size(); }
  std::size_t count(std::string_view family) const;

 private:
  void erase(ResourceId rid);

  std::map<ResourceId, std::shared_ptr<Resource>> resources_;
  std::map<std::string, std::size_t, std::less<>> perFamily_;
  ResourceId next_ = 1;
};

}  // namespace vask::bridge
