#pragma once
#include <array>
#include <cstdint>

namespace Corvanta::Tessellon::SharedModel {

// A 128-bit identifier of an account or a match, kept as the 16 bytes the
// online layer gives. The default value has every bit zero.
class Guid {
 public:
  using Bytes = std::array<uint8_t, 16>;

  constexpr Guid() = default;
  constexpr explicit Guid(const Bytes& bytes) : _bytes(bytes) {}

  constexpr const Bytes& ToBytes() const noexcept { return _bytes; }
  constexpr bool IsEmpty() const noexcept { return *this == Guid(); }

  friend constexpr bool operator==(const Guid&, const Guid&) = default;

 private:
  Bytes _bytes{};
};

}  // namespace Corvanta::Tessellon::SharedModel
