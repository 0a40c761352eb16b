#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "online/guid.h"

namespace Corvanta::Tessellon::SharedModel {

// A player account as the online layer sends it. Plain data: no checks.
class User {
 public:
  const Guid& UserId() const noexcept { return _userId; }
  void SetUserId(const Guid& value) { _userId = value; }

  // None when the online layer gave no name (not the same as an empty one).
  const std::optional<std::string>& UserName() const noexcept { return _userName; }
  void SetUserName(std::optional<std::string> value) { _userName = std::move(value); }

  int32_t Rating() const noexcept { return _rating; }
  void SetRating(int32_t value) { _rating = value; }

  // The place in a ranking; none when the player has no place.
  std::optional<int32_t> Ranking() const noexcept { return _ranking; }
  void SetRanking(std::optional<int32_t> value) { _ranking = value; }

 private:
  Guid _userId;
  std::optional<std::string> _userName;
  int32_t _rating = 0;
  std::optional<int32_t> _ranking;
};

}  // namespace Corvanta::Tessellon::SharedModel
