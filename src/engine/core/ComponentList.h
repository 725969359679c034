// The live components of one kind that a subsystem walks every frame (cameras, lights, canvases,
// and the radar, damage and weapon lists of the game). Removal finds its slot through an index
// instead of a scan. Removing while a range-for over the list runs empties the slot, which the
// walk skips, and the list closes the gaps once the last walk ends; components added meanwhile
// are walked too.
//
// A component that only needs to be listed while it is enabled derives from Listed<> instead of
// writing the OnEnable/OnDisable pair:
//
//   class Camera : public Listed<Camera, Renderer, &Renderer::cameras> { ... };
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"

namespace sw {

// Any: a removal moves the last item into the gap (order does not matter, as for meshes).
// Kept: items stay in the order they were added (draw order among equals, "the first one").
enum class ListOrder : uint8_t { Any, Kept };

template <class T, ListOrder Order = ListOrder::Any>
class ComponentList {
 public:
  class Iterator;
  struct Sentinel {};

  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;

  // False when the item is listed already.
  bool Add(T* item) {
    if (!item || index_.contains(item)) return false;
    index_.emplace(item, static_cast<uint32_t>(items_.size()));
    items_.push_back(item);
    return true;
  }

  // False when the item is not listed.
  bool Remove(T* item) {
    auto it = index_.find(item);
    if (it == index_.end()) return false;
    const uint32_t at = it->second;
    index_.erase(it);
    if (walking_ > 0) {
      items_[at] = nullptr;
      gaps_ = true;
    } else if constexpr (Order == ListOrder::Any) {
      items_[at] = items_.back();
      items_.pop_back();
      if (at < items_.size()) index_[items_[at]] = at;
    } else {
      items_.erase(items_.begin() + at);
      Reindex(at);
    }
    return true;
  }

  bool Contains(const T* item) const { return index_.contains(const_cast<T*>(item)); }
  // Listed items; a walk in progress does not count the slots it emptied.
  size_t size() const { return index_.size(); }
  bool empty() const { return index_.empty(); }
  T* front() const {
    for (T* item : items_)
      if (item) return item;
    return nullptr;
  }

  // Stable insertion sort: allocates nothing, so a frame may call it. Not during a walk.
  template <class Less>
  void StableSort(Less less) {
    if (walking_ > 0) return;
    bool moved = false;
    for (size_t i = 1; i < items_.size(); ++i)
      for (size_t j = i; j > 0 && less(items_[j], items_[j - 1]); --j) {
        std::swap(items_[j], items_[j - 1]);
        moved = true;
      }
    if (moved) Reindex(0);
  }

  // Walks the listed items; slots emptied during the walk are skipped.
  class Iterator {
   public:
    Iterator(ComponentList* list, size_t at) : list_(list), at_(at) {
      ++list_->walking_;
      Skip();
    }
    Iterator(const Iterator& o) : Iterator(o.list_, o.at_) {}
    Iterator& operator=(const Iterator&) = delete;
    ~Iterator() { list_->EndWalk(); }
    T* operator*() const { return list_->items_[at_]; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    bool operator==(Sentinel) const { return at_ >= list_->items_.size(); }

   private:
    void Skip() {
      while (at_ < list_->items_.size() && !list_->items_[at_]) ++at_;
    }
    ComponentList* list_;
    size_t at_;
  };
  Iterator begin() { return Iterator(this, 0); }
  Sentinel end() { return {}; }

 private:
  void Reindex(size_t from) {
    for (size_t i = from; i < items_.size(); ++i) index_[items_[i]] = static_cast<uint32_t>(i);
  }
  void EndWalk() {
    if (--walking_ > 0 || !gaps_) return;
    gaps_ = false;
    std::erase(items_, nullptr);
    Reindex(0);
  }

  std::vector<T*> items_;
  std::unordered_map<T*, uint32_t> index_;
  int walking_ = 0;
  bool gaps_ = false;
};

// Lists the component in System's list (a ComponentList member, or a member function returning
// one) from OnEnable to OnDisable. The list goes with its subsystem: a component disabled after
// the subsystem is gone has nothing to leave.
template <class Self, class System, auto List, class Base = Behaviour>
class Listed : public Base {
 public:
  void OnEnable() override {
    std::invoke(List, this->world().template Get<System>()).Add(static_cast<Self*>(this));
  }
  void OnDisable() override {
    if (System* s = this->world().template FindSubsystem<System>())
      std::invoke(List, *s).Remove(static_cast<Self*>(this));
  }
};

}  // namespace sw
