#pragma once
// Identifiers of accounts and matches on the wire and in storage: the 8-4-4-4-12 text of
// lowercase hex digits.
#include <optional>
#include <string>
#include <string_view>

#include "online/guid.h"

namespace Tessellon::Server {

using Corvanta::Tessellon::SharedModel::Guid;

std::string GuidText(const Guid& guid);
// None unless the text is exactly 36 characters of the 8-4-4-4-12 form (either letter case).
std::optional<Guid> ParseGuid(std::string_view text);
// A random identifier (version 4) from the system's secure random source.
Guid NewGuid();

}  // namespace Tessellon::Server
