// The broadcaster and receiver pair that carries skin changes to the windows that show them,
// and the process's one skin broadcaster.
#pragma once

#include <cstdint>
#include <map>

#include "app/windows/skin_changed_param.h"

namespace velmora::app {

template <typename ReturnT, typename ParamT>
class ReceiverImplBase;

template <typename ReturnT, typename ParamT>
class ObserverImplBase {
 public:
  virtual void AddReceiver(ReceiverImplBase<ReturnT, ParamT>* receiver) = 0;
  virtual void RemoveReceiver(ReceiverImplBase<ReturnT, ParamT>* receiver) = 0;
  virtual ReturnT Broadcast(ParamT param) = 0;
  virtual ReturnT NotifyReceivers(ParamT param) = 0;
  virtual ~ObserverImplBase() = default;
};

template <typename ReturnT, typename ParamT>
class ReceiverImplBase {
 public:
  virtual int AddObserver(ObserverImplBase<ReturnT, ParamT>* observer) = 0;
  virtual void RemoveObserver() = 0;
  virtual ReturnT Receive(ParamT param) = 0;
  virtual ReturnT Respond(ParamT param, ObserverImplBase<ReturnT, ParamT>* observer) = 0;
  virtual ~ReceiverImplBase() = default;

  // A broadcaster that goes away first makes its receivers forget it, so that a receiver
  // going later does not reach into it.
  void ForgetObserver(ObserverImplBase<ReturnT, ParamT>* observer) {
    std::erase_if(observers_, [observer](const auto& entry) { return entry.second == observer; });
  }

 protected:
  std::map<int32_t, ObserverImplBase<ReturnT, ParamT>*> observers_;
  int32_t count_ = 0;
};

// Receivers in order of registration; each registration has a number of its own.
template <typename ReturnT, typename ParamT>
class ObserverImpl : public ObserverImplBase<ReturnT, ParamT> {
 public:
  using Receiver = ReceiverImplBase<ReturnT, ParamT>;

  void AddReceiver(Receiver* receiver) override {
    if (receiver == nullptr) return;
    receivers_[count_] = receiver;
    receiver->AddObserver(this);
    ++count_;
  }
  // Removes the receiver's earliest registration.
  void RemoveReceiver(Receiver* receiver) override {
    if (receiver == nullptr) return;
    for (auto it = receivers_.begin(); it != receivers_.end(); ++it) {
      if (it->second == receiver) {
        receivers_.erase(it);
        return;
      }
    }
  }
  // Every receiver's Receive, in order of registration; their results do not matter. The
  // receivers are those registered when the broadcast starts, so one may remove itself (or
  // another) while it receives.
  ReturnT Broadcast(ParamT param) override {
    const auto receivers = receivers_;
    for (const auto& [number, receiver] : receivers) {
      if (IsRegistered(number, receiver)) receiver->Receive(param);
    }
    return ReturnT{};
  }
  ReturnT NotifyReceivers(ParamT param) override {
    const auto receivers = receivers_;
    for (const auto& [number, receiver] : receivers) {
      if (IsRegistered(number, receiver)) receiver->Respond(param, this);
    }
    return ReturnT{};
  }
  ~ObserverImpl() override {
    for (const auto& [number, receiver] : receivers_) receiver->ForgetObserver(this);
  }

  size_t ReceiverCount() const { return receivers_.size(); }

 private:
  bool IsRegistered(int32_t number, Receiver* receiver) const {
    const auto it = receivers_.find(number);
    return it != receivers_.end() && it->second == receiver;
  }

  std::map<int32_t, Receiver*> receivers_;
  int32_t count_ = 0;
};

template <typename ReturnT, typename ParamT>
class ReceiverImpl : public ReceiverImplBase<ReturnT, ParamT> {
 public:
  using Observer = ObserverImplBase<ReturnT, ParamT>;

  // Returns how many broadcasters this receiver was given.
  int AddObserver(Observer* observer) override {
    this->observers_[this->count_] = observer;
    return ++this->count_;
  }
  // Leaves every broadcaster it was given.
  void RemoveObserver() override {
    const auto observers = this->observers_;
    this->observers_.clear();
    for (const auto& [number, observer] : observers) observer->RemoveReceiver(this);
  }
  ReturnT Receive(ParamT) override { return ReturnT{}; }
  ReturnT Respond(ParamT, Observer*) override { return ReturnT{}; }
  // A receiver that goes leaves its broadcasters, which would otherwise call it later.
  ~ReceiverImpl() override { RemoveObserver(); }
};

using SkinBroadcaster = ObserverImpl<int32_t, SkinChangedParam>;
using SkinReceiver = ReceiverImpl<int32_t, SkinChangedParam>;

// The process's skin broadcaster, made on first use and kept until the process ends. UI
// thread only.
SkinBroadcaster& GetSkinBroadcaster();

}  // namespace velmora::app
