#pragma once
// Readable C++ type names for error texts.
#include <string>
#include <typeinfo>

namespace Platform {

std::string TypeName(const std::type_info& type);
std::string TypeName(const char* mangled);

}  // namespace Platform
