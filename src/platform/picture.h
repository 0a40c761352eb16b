#pragma once
// A picture in memory: RGBA bytes, row by row from the top. Shared and never changed once
// made, so backends may cache what they upload per picture.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

struct Picture {
  std::string name;  // the resource path it was loaded from, or a name given by its maker
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

using PicturePtr = std::shared_ptr<const Picture>;

}  // namespace Platform
