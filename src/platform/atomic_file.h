#pragma once
// Writing a whole file so that a crash leaves either the old file or the new one: a temporary
// file in the same folder, flushed to disk, then renamed over the old one.
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

// Writes `data` to `file`, making its folder when needed. False, with the reason in *error,
// when it could not; the old file is then left as it was.
bool WriteFileAtomically(const std::filesystem::path& file, std::string_view data,
                         std::string* error = nullptr);

}  // namespace Platform
