// Listener lists of the project's events. A node binds a target object to one of its
// member functions; a list links its nodes from a head, a new node goes in at the head,
// so the listener registered last is called first. Removal names the target and the
// member function and takes out the first node that holds both.
//
// The member may be declared in a base class of the target: the node keeps the target
// as a pointer to that base, which is the address adjustment a call needs.
#pragma once

#include <memory>

template <class... Args>
class CDelegate {
 public:
  virtual ~CDelegate() = default;
  virtual void Invoke(Args... args) = 0;

  std::unique_ptr<CDelegate> next;
};

template <class T, class... Args>
class CMemberDelegate final : public CDelegate<Args...> {
 public:
  using Member = void (T::*)(Args...);
  CMemberDelegate(T* target, Member member) : target_(target), member_(member) {}
  void Invoke(Args... args) override { (target_->*member_)(args...); }
  bool IsSame(const T* target, Member member) const { return target_ == target && member_ == member; }

 private:
  T* target_;
  Member member_;
};

template <class... Args>
class CEventList {
 public:
  CEventList() = default;
  CEventList(const CEventList&) = delete;
  CEventList& operator=(const CEventList&) = delete;
  ~CEventList() { Clear(); }

  template <class T, class M>
  void Add(T* target, void (M::*member)(Args...)) {
    auto node = std::make_unique<CMemberDelegate<M, Args...>>(static_cast<M*>(target), member);
    node->next = std::move(head_);
    head_ = std::move(node);
  }

  // 0 when a node was removed, 1 when none matched.
  template <class T, class M>
  int Remove(T* target, void (M::*member)(Args...)) {
    const M* wanted = static_cast<const M*>(target);
    for (std::unique_ptr<CDelegate<Args...>>* link = &head_; *link; link = &(*link)->next) {
      auto* node = dynamic_cast<CMemberDelegate<M, Args...>*>(link->get());
      if (node && node->IsSame(wanted, member)) {
        std::unique_ptr<CDelegate<Args...>> gone = std::move(*link);
        *link = std::move(gone->next);
        return 0;
      }
    }
    return 1;
  }

  // Walks from the head. The next node is taken before a call, so a listener may remove
  // itself while it runs (it must not touch other nodes of the list it is called from).
  void Fire(Args... args) const {
    CDelegate<Args...>* node = head_.get();
    while (node) {
      CDelegate<Args...>* next = node->next.get();
      node->Invoke(args...);
      node = next;
    }
  }

  size_t Count() const {
    size_t n = 0;
    for (CDelegate<Args...>* node = head_.get(); node; node = node->next.get()) ++n;
    return n;
  }

  void Clear() {
    // Unlinked one by one: a long chain of owners must not recurse in destruction.
    while (head_) head_ = std::move(head_->next);
  }

 private:
  std::unique_ptr<CDelegate<Args...>> head_;
};
