// Objects of a tree exported through the message bus and reached by a plain connection of
// another program: what ObjectManager lists and announces, what properties read and announce,
// and what a method call hands the handler and answers.
#include "platform/bus_objects.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "bus_client.h"
#include "platform/message_bus.h"
#include "private_bus.h"

namespace velmora::platform {
namespace {

using testing::Client;

// Ping takes and answers a uint32; Set takes an a{sv} of options and answers a string.
constexpr char kXml[] = R"xml(<node>
  <interface name="test.Manager">
    <method name="Ping"><arg name="n" type="u" direction="in"/>
      <arg name="echo" type="u" direction="out"/></method>
  </interface>
  <interface name="test.Thing">
    <property name="Name" type="s" access="read"/>
    <property name="Level" type="i" access="read"/>
    <method name="Set"><arg name="changes" type="a{sv}" direction="in"/>
      <arg name="taken" type="s" direction="out"/></method>
  </interface>
</node>)xml";
constexpr char kManager[] = "/test/tree";

class BusObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The children of the manager path go under the "things" segment, so Add("a", ...) exports
    // /test/tree/things/a, as the listing below shows.
    tree_ = BusObjectTree::Create(kXml, kManager, {"test.Manager"}, "things",
                                  [this](const BusCall& call) { return Handle(call); });
    ASSERT_NE(tree_, nullptr);
    // Handing the tree to Connect exports it on this connection, and owning kProgramBusName lets
    // the Client reach it by that name.
    bus_ = MessageBus::Connect(kProgramBusName, "/test/window", nullptr, tree_.get());
    ASSERT_NE(bus_, nullptr);
    ASSERT_EQ(bus_->NameState(), BusNameResult::Owned);
  }
  void TearDown() override { bus_.reset(); }

  // Echoes what arrived: the path, the arguments and the options' names; "fail" refuses.
  BusReply Handle(const BusCall& call) {
    // Atomic because the test reads it between calls while the handler runs on the bus's side.
    ++calls_;
    // The refusal comes before anything else, and its error name reaches the client as the D-Bus
    // error.
    if (call.options.count("fail") != 0) return BusReply::Error("test.Error.Refused", "refused");
    std::string taken = call.path + ":" + call.method;
    for (const BusValue& arg : call.args)
      if (const auto* n = std::get_if<uint32_t>(&arg)) return {.values = {*n + 1}};
    // The options are appended in the order call.options yields them: {'x', 'y', 'w'} gives "... w
    // x y".
    for (const auto& [name, value] : call.options) taken += " " + name;
    return {.errorName = {}, .errorMessage = {}, .values = {taken}};
  }

  std::unique_ptr<BusObjectTree> tree_;
  std::unique_ptr<MessageBus> bus_;
  std::atomic<int> calls_{0};
};

TEST_F(BusObjectsTest, ChildrenAreListedAnnouncedAndGoWithTheirProperties) {
  Client client;
  // Each Add announces InterfacesAdded on the manager path with all of the child's properties.
  tree_->Add("a", {{"test.Thing", {{"Name", std::string("first")}, {"Level", int32_t{1}}}}});
  tree_->Add("b", {{"test.Thing", {{"Name", std::string("second")}, {"Level", int32_t{2}}}}});
  EXPECT_EQ(
      client.Call(kManager, "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", nullptr),
      "({'/test/tree/things/a': {'test.Thing': {'Level': <1>, 'Name': "
      "<'first'>}}, '/test/tree/things/b': {'test.Thing': {'Level': <2>, "
      "'Name': <'second'>}}},)");
  // Name is passed again with its old value, so the announcement below holds Level alone.
  tree_->Update("b", "test.Thing", {{"Name", std::string("second")}, {"Level", int32_t{5}}});
  EXPECT_EQ(client.Call("/test/tree/things/b", "org.freedesktop.DBus.Properties", "Get",
                        g_variant_new("(ss)", "test.Thing", "Level")),
            "(<5>,)");
  // Once removed, the child's path answers UnknownObject and InterfacesRemoved names its
  // interfaces.
  tree_->Remove("a");
  EXPECT_EQ(client.Call("/test/tree/things/a", "org.freedesktop.DBus.Properties", "Get",
                        g_variant_new("(ss)", "test.Thing", "Level")),
            "org.freedesktop.DBus.Error.UnknownObject");
  // Waits for four signals, then expects them in the order of the calls above.
  EXPECT_EQ(client.Signals(4),
            (std::vector<std::string>{
                "InterfacesAdded /test/tree ('/test/tree/things/a', {'test.Thing': "
                "{'Level': <1>, 'Name': <'first'>}})",
                "InterfacesAdded /test/tree ('/test/tree/things/b', {'test.Thing': "
                "{'Level': <2>, 'Name': <'second'>}})",
                "PropertiesChanged /test/tree/things/b ('test.Thing', {'Level': <5>}, [])",
                "InterfacesRemoved /test/tree ('/test/tree/things/a', ['test.Thing'])"}))
      << "only the changed property is announced";
}

TEST_F(BusObjectsTest, CallsReachTheHandlerWithTheirArgumentsOrAreRefused) {
  tree_->Add("a", {{"test.Thing", {{"Name", std::string("first")}, {"Level", int32_t{1}}}}});
  Client client;
  struct Case {
    const char* path;
    const char* interface;
    const char* method;
    const char* parameters;  // GVariant text
    std::string answer;
    int handled;  // calls of the handler
  };
  // The double 1.5 and a bare uint32 in place of a{sv} are refused with InvalidArgs before the
  // handler runs; test.Thing is not served at the manager path, so Set there is UnknownMethod.
  const Case cases[] = {
      {"/test/tree", "test.Manager", "Ping", "(uint32 41,)", "(42,)", 1},
      {"/test/tree/things/a", "test.Thing", "Set", "({'x': <1>, 'y': <'z'>, 'w': <true>},)",
       "('/test/tree/things/a:Set w x y',)", 1},
      {"/test/tree/things/a", "test.Thing", "Set", "({'x': <1.5>},)",
       "org.freedesktop.DBus.Error.InvalidArgs", 0},
      {"/test/tree/things/a", "test.Thing", "Set", "({'fail': <1>},)", "test.Error.Refused", 1},
      {"/test/tree/things/a", "test.Thing", "Set", "(uint32 1,)",
       "org.freedesktop.DBus.Error.InvalidArgs", 0},
      // A child that has gone: the handler answers.
      {"/test/tree/things/gone", "test.Thing", "Set", "(@a{sv} {},)",
       "('/test/tree/things/gone:Set',)", 1},
      {"/test/tree", "test.Thing", "Set", "(@a{sv} {},)",
       "org.freedesktop.DBus.Error.UnknownMethod", 0},
  };
  for (const Case& c : cases) {
    // calls_ only grows, so the difference counts this case's handler calls.
    const int before = calls_;
    // Annotations such as uint32 and @a{sv} fix types the text leaves open: a bare 41 would parse
    // as int32 and {} has no type at all.
    GVariant* parameters = g_variant_parse(nullptr, c.parameters, nullptr, nullptr, nullptr);
    ASSERT_NE(parameters, nullptr) << c.parameters;
    EXPECT_EQ(client.Call(c.path, c.interface, c.method, parameters), c.answer)
        << c.path << " " << c.method << " " << c.parameters;
    EXPECT_EQ(calls_ - before, c.handled) << c.path << " " << c.method << " " << c.parameters;
  }
}

}  // namespace
}  // namespace velmora::platform
