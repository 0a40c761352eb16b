/*
 * Demangles type names through the C++ ABI, falling back to the mangled name when that fails.
 */
#include "platform/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Platform {

std::string TypeName(const char* mangled) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> readable(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::string TypeName(const std::type_info& type) {
  return TypeName(type.name());
}

}  // namespace Platform
