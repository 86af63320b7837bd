// The SAX parser on untrusted bytes: a malformed document gives false, and
// every event reaches the delegator with valid names, attribute pairs and
// text of the stated length.

#include <cstdint>
#include <cstring>

#include "platform/CCSAXParser.h"

namespace {

class Walker : public engine2d::CCSAXDelegator {
 public:
  void startElement(void*, const char* name, const char** atts) override {
    sink_ ^= static_cast<unsigned char>(std::strlen(name));
    for (int i = 0; atts != nullptr && atts[i] != nullptr; i += 2) {
      // Attributes come in name/value pairs.
      sink_ ^= static_cast<unsigned char>(std::strlen(atts[i]) + std::strlen(atts[i + 1]));
    }
    ++depth_;
  }
  void endElement(void*, const char* name) override {
    sink_ ^= static_cast<unsigned char>(std::strlen(name));
    --depth_;
  }
  void textHandler(void*, const char* s, int len) override {
    if (len > 0) {
      sink_ ^= static_cast<unsigned char>(s[0] ^ s[len - 1]);
    }
  }

 private:
  volatile unsigned char sink_ = 0;
  int depth_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) {
    return 0;
  }
  Walker walker;
  engine2d::CCSAXParser parser;
  parser.setDelegator(&walker);
  parser.parse(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
  return 0;
}
