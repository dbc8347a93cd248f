// Objects that other programs reach on the session bus through the program's message bus
// connection: one manager object that lists its child objects through
// org.freedesktop.DBus.ObjectManager, and the child objects with the interfaces of an
// introspection document, their properties (read with org.freedesktop.DBus.Properties, each
// change announced with PropertiesChanged) and their methods. The tree keeps the properties;
// method calls go to one handler. No GLib type shows here.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace velmora::platform {

// A value that crosses: D-Bus types b, i, u and s.
using BusValue = std::variant<bool, int32_t, uint32_t, std::string>;
using BusProperties = std::map<std::string, BusValue>;
// An object's interfaces by name, each with its properties.
using BusInterfaces = std::map<std::string, BusProperties>;

// A method call on an object of the tree. The arguments are those of the interface
// description; a dictionary argument (a{sv}) arrives as options.
struct BusCall {
  std::string path = {};
  std::string interface = {};
  std::string method = {};
  std::vector<BusValue> args = {};
  BusProperties options = {};
};

// A method's answer: its out values in the order of the description, or a named error.
struct BusReply {
  std::string errorName = {};  // empty: the call succeeded
  std::string errorMessage = {};
  std::vector<BusValue> values = {};

  static BusReply Error(std::string name, std::string message) {
    return {.errorName = std::move(name), .errorMessage = std::move(message), .values = {}};
  }
  bool IsError() const { return !errorName.empty(); }
};

class BusObjectTree {
 public:
  // Runs on the bus thread for every call of a method of the description, on the manager
  // object or a child, also one that has gone (the handler answers that with its own error).
  // Only called with arguments of the described types; a property of a child that has gone
  // reads as org.freedesktop.DBus.Error.UnknownObject.
  using CallHandler = std::function<BusReply(const BusCall&)>;

  // interfacesXml is an introspection document; the interfaces named in managerInterfaces are
  // the manager object's (at managerPath), the others each child's. Children are
  // managerPath + "/" + childFolder + "/" + a child name. Null when the document does not
  // parse or a path is not valid.
  static std::unique_ptr<BusObjectTree> Create(const std::string& interfacesXml,
                                               const std::string& managerPath,
                                               const std::vector<std::string>& managerInterfaces,
                                               const std::string& childFolder, CallHandler onCall);
  ~BusObjectTree();
  BusObjectTree(const BusObjectTree&) = delete;
  BusObjectTree& operator=(const BusObjectTree&) = delete;

  // Runs on the bus thread before a property read or GetManagedObjects answers, so that the
  // owner can bring the properties up to date first. Set before the tree is exported.
  void SetBeforeRead(std::function<void()> beforeRead);

  const std::string& ManagerPath() const;
  // The object path of a child name (letters, digits and "_").
  std::string ChildPath(const std::string& name) const;

  // From any thread. Adds a child (InterfacesAdded), or replaces one of the same name.
  void Add(const std::string& name, BusInterfaces interfaces);
  // Removes a child (InterfacesRemoved); nothing when there is none of that name.
  void Remove(const std::string& name);
  // Sets properties of a child's interface (or, with an empty name, of the manager's) and
  // announces those that changed with PropertiesChanged.
  void Update(const std::string& name, const std::string& interface, const BusProperties& values);
  // Sends signal of a child's interface (or, with an empty name, of the manager's) with string
  // arguments; nothing for a child that is not there.
  void Signal(const std::string& name, const std::string& interface, const std::string& signal,
              const std::vector<std::string>& args);
  // The children's names and their interfaces, as GetManagedObjects answers.
  std::map<std::string, BusInterfaces> Children() const;

  struct State;
  // The platform's own sources reach the state to export the tree on a connection.
  std::shared_ptr<State> Shared() { return state_; }

 private:
  explicit BusObjectTree(std::shared_ptr<State> state);
  std::shared_ptr<State> state_;
};

}  // namespace velmora::platform
