// The server's message parser on any text: it never throws or crashes, gives a request or an
// error, and a request it reads has the fields its type needs within their JSON types.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace Tessellon::Server;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedRequest parsed = ParseRequest(text);
  if (parsed.request) {
    const Request& request = *parsed.request;
    if (request.id && *request.id < 0) std::abort();
    if (parsed.id != request.id) std::abort();
    // An identifier read is written back as the same kind of text.
    if (request.type == RequestType::Move || request.type == RequestType::Resign) {
      const auto again = ParseGuid(GuidText(request.matchId));
      if (!again || !(*again == request.matchId)) std::abort();
    }
  } else {
    // Every refusal has its code and text for the reply.
    if (ErrorCodeName(parsed.error).empty() || ErrorText(parsed.error).empty()) std::abort();
    const std::string reply = ErrorMessage(parsed.error, parsed.id);
    if (reply.find(ErrorCodeName(parsed.error)) == std::string::npos) std::abort();
  }
  return 0;
}
