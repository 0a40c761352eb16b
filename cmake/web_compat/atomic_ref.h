#pragma once
// std::atomic_ref for the browser build: Emscripten 3.1.6's C++ library predates it. Only what the
// engine uses (load, store, compare_exchange_weak), on the compiler's atomic built-ins, which is
// how the library itself implements it where it has it. Force-included into the engine's web
// build; a library that has it wins.
#include <atomic>
#include <type_traits>
#include <version>

#ifndef __cpp_lib_atomic_ref
namespace std {

template <typename T>
class atomic_ref {
  static_assert(is_trivially_copyable_v<T>);

 public:
  explicit atomic_ref(T& value) noexcept : _value(&value) {}
  T load(memory_order order = memory_order_seq_cst) const noexcept {
    return __atomic_load_n(_value, Order(order));
  }
  void store(T desired, memory_order order = memory_order_seq_cst) const noexcept {
    __atomic_store_n(_value, desired, Order(order));
  }
  bool compare_exchange_weak(T& expected, T desired, memory_order success,
                             memory_order failure) const noexcept {
    return __atomic_compare_exchange_n(_value, &expected, desired, true, Order(success),
                                       Order(failure));
  }
  bool compare_exchange_weak(T& expected, T desired,
                             memory_order order = memory_order_seq_cst) const noexcept {
    const memory_order failure = order == memory_order_acq_rel   ? memory_order_acquire
                                 : order == memory_order_release ? memory_order_relaxed
                                                                 : order;
    return compare_exchange_weak(expected, desired, order, failure);
  }

 private:
  static constexpr int Order(memory_order order) {
    switch (order) {
      case memory_order_relaxed:
        return __ATOMIC_RELAXED;
      case memory_order_consume:
        return __ATOMIC_CONSUME;
      case memory_order_acquire:
        return __ATOMIC_ACQUIRE;
      case memory_order_release:
        return __ATOMIC_RELEASE;
      case memory_order_acq_rel:
        return __ATOMIC_ACQ_REL;
      default:
        return __ATOMIC_SEQ_CST;
    }
  }
  T* _value;
};

}  // namespace std
#endif
