/*
 * Gives each distinct name a consecutive number from kFirstRegisteredMessage on, comparing names
 * with ASCII letters folded to lower case. A map finds the number by folded name, and a vector
 * indexed by number minus kFirstRegisteredMessage returns the name as first spelt; one mutex
 * guards both.
 */
#include "platform/registered_messages.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace velmora::platform {
namespace {

constexpr size_t kMaxNameLength = 255;
constexpr uint32_t kLastRegisteredMessage = 0xFFFF;

struct Registry {
  std::mutex mutex;
  std::unordered_map<std::string, uint32_t> idByFoldedName;
  std::vector<std::string> names;  // index = id - kFirstRegisteredMessage
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::string FoldAsciiCase(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

}  // namespace

uint32_t RegisterWindowMessage(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return 0;
  Registry& registry = TheRegistry();
  std::string folded = FoldAsciiCase(name);
  std::lock_guard lock(registry.mutex);
  if (auto found = registry.idByFoldedName.find(folded); found != registry.idByFoldedName.end()) {
    return found->second;
  }
  // Numbers follow registration order: the third distinct name gets 0xC002.
  const uint32_t id = kFirstRegisteredMessage + static_cast<uint32_t>(registry.names.size());
  // After 0x4000 names the range is spent, and nothing more is stored.
  if (id > kLastRegisteredMessage) return 0;
  registry.idByFoldedName.emplace(std::move(folded), id);
  registry.names.emplace_back(name);
  return id;
}

std::string RegisteredMessageName(uint32_t id) {
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  // Testing the lower bound first keeps the subtraction from wrapping.
  if (id < kFirstRegisteredMessage || id - kFirstRegisteredMessage >= registry.names.size()) {
    return {};
  }
  return registry.names[id - kFirstRegisteredMessage];
}

}  // namespace velmora::platform
