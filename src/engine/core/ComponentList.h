// The live components of one kind that a subsystem walks every frame (cameras, lights, canvases,
// and the radar, damage and weapon lists of the game). Removal finds its slot through an index
// instead of a scan. Removing while a range-for over the list runs empties the slot, which the
// walk skips, and the list closes the gaps once the last walk ends; components added meanwhile
// are walked too. A list that keeps its order empties slots on every removal, closed by the
// next walk's end or by an Add that would otherwise grow the list.
//
// A component that only needs to be listed while it is enabled derives from Listed<> instead of
// writing the OnEnable/OnDisable pair:
//
//   class Camera : public Listed<Camera, Renderer, &Renderer::cameras> { ... };
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/World.h"

namespace sw {

namespace detail {

// Pointer -> slot map with linear probing, kept at most half full. Erasing shifts the entries
// behind back into the gap instead of leaving markers, so add/remove cycles never need a rehash.
// Only growth allocates.
class SlotIndex {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  uint32_t Find(const void* key) const {
    if (table_.empty()) return kNone;
    for (size_t i = Home(key);; i = Next(i)) {
      if (table_[i].key == key) return table_[i].slot;
      if (!table_[i].key) return kNone;
    }
  }
  // Inserts or updates; only an insert can grow the table.
  void Set(const void* key, uint32_t slot) {
    if (!table_.empty()) {
      size_t i = Home(key);
      for (; table_[i].key; i = Next(i))
        if (table_[i].key == key) {
          table_[i].slot = slot;
          return;
        }
      if ((count_ + 1) * 2 <= table_.size()) {
        table_[i] = {key, slot};
        ++count_;
        return;
      }
    }
    Grow();
    Set(key, slot);
  }
  bool Erase(const void* key) {
    if (table_.empty()) return false;
    size_t i = Home(key);
    while (table_[i].key != key) {
      if (!table_[i].key) return false;
      i = Next(i);
    }
    // Pull later entries of the run back into the gap unless their home lies in the cyclic
    // range (gap, their place]: a lookup starting from home must not meet the gap first.
    for (size_t j = Next(i); table_[j].key; j = Next(j)) {
      const size_t home = Home(table_[j].key);
      const bool stays = i < j ? (home > i && home <= j) : (home > i || home <= j);
      if (!stays) {
        table_[i] = table_[j];
        i = j;
      }
    }
    table_[i] = {};
    --count_;
    return true;
  }
  size_t size() const { return count_; }
  // Room for n keys without growing.
  void Reserve(size_t n) {
    while (table_.size() < n * 2) Grow();
  }

 private:
  struct Entry {
    const void* key = nullptr;
    uint32_t slot = 0;
  };
  size_t Home(const void* key) const {
    // Fibonacci hashing: the high bits of the product mix every bit of the address.
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >>
                               shift_);
  }
  size_t Next(size_t i) const { return (i + 1) & (table_.size() - 1); }
  void Grow() {
    std::vector<Entry> old(table_.empty() ? 16 : table_.size() * 2);
    old.swap(table_);  // now the old entries
    shift_ = 64 - std::countr_zero(table_.size());
    count_ = 0;
    for (const Entry& e : old)
      if (e.key) Set(e.key, e.slot);
  }

  std::vector<Entry> table_;
  size_t count_ = 0;
  int shift_ = 64;
};

}  // namespace detail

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

  // Room for n items before the list allocates again.
  void Reserve(size_t n) {
    items_.reserve(n);
    index_.Reserve(n);
  }

  // False when the item is listed already.
  bool Add(T* item) {
    if (!item || Contains(item)) return false;
    // Gaps left by removals that no walk has closed yet close here rather than let the list
    // grow (and allocate) past them.
    if (gaps_ && walking_ == 0 && items_.size() == items_.capacity()) CloseGaps();
    index_.Set(item, static_cast<uint32_t>(items_.size()));
    items_.push_back(item);
    return true;
  }

  // False when the item is not listed.
  bool Remove(T* item) {
    const uint32_t at = index_.Find(item);
    if (at == detail::SlotIndex::kNone) return false;
    index_.Erase(item);
    // A kept order empties the slot too, walk or not: the gaps close in one pass later, so that
    // ending many (a salvo of missiles, each with its light) costs one pass, not one each.
    if (walking_ > 0 || Order == ListOrder::Kept) {
      items_[at] = nullptr;
      gaps_ = true;
    } else {
      items_[at] = items_.back();
      items_.pop_back();
      if (at < items_.size()) index_.Set(items_[at], at);
    }
    return true;
  }

  bool Contains(const T* item) const { return index_.Find(item) != detail::SlotIndex::kNone; }
  // Listed items; a walk in progress does not count the slots it emptied.
  size_t size() const { return index_.size(); }
  bool empty() const { return index_.size() == 0; }
  T* front() const {
    for (T* item : items_)
      if (item) return item;
    return nullptr;
  }

  // Stable insertion sort: allocates nothing, so a frame may call it. Not during a walk.
  template <class Less>
  void StableSort(Less less) {
    if (walking_ > 0) return;
    if (gaps_) CloseGaps();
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
    for (size_t i = from; i < items_.size(); ++i) index_.Set(items_[i], static_cast<uint32_t>(i));
  }
  void EndWalk() {
    if (--walking_ > 0 || !gaps_) return;
    CloseGaps();
  }
  void CloseGaps() {
    gaps_ = false;
    std::erase(items_, nullptr);
    Reindex(0);
  }

  std::vector<T*> items_;
  detail::SlotIndex index_;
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
