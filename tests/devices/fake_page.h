// An in-memory control tree that device tests use in place of a toolkit page.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devices/device_page.h"

namespace velmora::devices::testing {

// An in-memory control tree standing in for a device page.
class FakeControl : public PageControl {
 public:
  FakeControl(std::string name, std::string className)
      : name_(std::move(name)), class_(std::move(className)) {}

  // Adds a child owned by this control and returns it, so a test can chain Add calls to build
  // nested trees. A returned reference stays valid as more children are added, because each child
  // lives in its own heap allocation behind a unique_ptr.
  FakeControl& Add(const std::string& name, const std::string& className) {
    children_.push_back(std::make_unique<FakeControl>(name, className));
    return *children_.back();
  }

  std::string GetName() const override { return name_; }
  std::string GetClass() const override { return class_; }
  // Returns raw pointers that this control still owns, so they are valid only while it lives.
  std::vector<PageControl*> GetChildren() const override {
    std::vector<PageControl*> out;
    for (const auto& child : children_) out.push_back(child.get());
    return out;
  }
  // Each call counts as one paint, even when the same colour is set again, so tests can tell how
  // many times a colour was applied.
  void SetBkColor(uint32_t argb) override {
    bkColor = argb;
    ++paintCount;
  }
  void SetText(const std::string& value) override { text = value; }
  std::string GetText() const override { return text; }
  void SetToolTip(const std::string& value) override { toolTip = value; }
  void SetVisible(bool value) override { visible = value; }
  bool IsVisible() const override { return visible; }
  void SetEnabled(bool value) override { enabled = value; }
  void SetCheck(bool value) override { checked = value; }
  void SetValue(int value) override { this->value = value; }
  // Accepts indexes 0 to tabPages - 1. With the default of four, index 4 or -1 returns false and
  // leaves selectedTab unchanged.
  bool SelectTabPage(int index) override {
    if (index < 0 || index >= tabPages) return false;
    selectedTab = index;
    return true;
  }

  int GetValue() const override { return value; }
  int GetMaximum() const override { return maximum; }
  // Stores both bounds as given, without checking that low is at most high.
  void SetRange(int low, int high) override {
    minimum = low;
    maximum = high;
  }
  bool IsChecked() const override { return checked; }
  bool IsEnabled() const override { return enabled; }
  uint32_t GetBkColor() const override { return bkColor; }
  void SetAttribute(const std::string& name, const std::string& value) override {
    attributes[name] = value;
  }
  void SetListRows(const std::vector<std::vector<std::string>>& value) override { rows = value; }

  uint32_t bkColor = 0;
  int paintCount = 0;
  std::string text;
  std::string toolTip;
  bool visible = true;
  bool enabled = true;
  bool checked = false;
  int value = 0;
  int tabPages = 4;
  // Stays -1 until a SelectTabPage call succeeds.
  int selectedTab = -1;
  int minimum = 0;
  int maximum = 0;
  std::map<std::string, std::string> attributes;
  std::vector<std::vector<std::string>> rows;

 private:
  std::string name_;
  std::string class_;
  std::vector<std::unique_ptr<FakeControl>> children_;
};

}  // namespace velmora::devices::testing
