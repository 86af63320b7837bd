// The social-network layer's reader of the social service's answers: any
// body is read or refused; a read answer holds only plain-digit ids of at
// most 20 characters, names of at most 256 bytes and a bounded friend list,
// and a refused one leaves the reader's output as it was.

#include <cstddef>
#include <cstdint>
#include <string>

#include "Support/TKSocialClient.h"

namespace {

bool plainId(const std::string& id) {
  if (id.empty() || id.size() > 20) return false;
  for (char c : id) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TillKeep::TKSocialReply reply;
  reply.name = "keep";
  reply.sent = -7;
  if (TillKeep::TKSocialReply::parse(reinterpret_cast<const char*>(data), size, &reply)) {
    if (!reply.id.empty() && !plainId(reply.id)) __builtin_trap();
    if (reply.name.size() > 256) __builtin_trap();
    if (reply.friends.size() > TillKeep::TKSocialReply::kMaxFriends) __builtin_trap();
    for (const auto& entry : reply.friends) {
      if (!plainId(entry.getUid()) || entry.getUserName().size() > 256) __builtin_trap();
    }
    if (reply.sent < -1) __builtin_trap();
  } else if (reply.name != "keep" || reply.sent != -7 || !reply.friends.empty()) {
    __builtin_trap();  // a refused body changes nothing
  }
  return 0;
}
