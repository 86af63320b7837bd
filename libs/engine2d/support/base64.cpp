#include "support/base64.h"

#include <cstdint>

NS_CC_BEGIN

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Value of each byte in the alphabet, or -1 for bytes outside it.
struct DecodeTable {
  signed char value[256];
  constexpr DecodeTable() : value() {
    for (int i = 0; i < 256; ++i) {
      value[i] = -1;
    }
    for (int i = 0; i < 64; ++i) {
      value[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    }
  }
};

constexpr DecodeTable kTable;

}  // namespace

extern "C" {

int _base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char* output,
                  unsigned int* outputLength) {
  unsigned int written = 0;
  uint32_t bits = 0;
  int pending = 0;
  bool padded = false;
  for (unsigned int i = 0; i < inputLength; ++i) {
    const unsigned char ch = input[i];
    if (ch == '=') {
      padded = true;
      break;
    }
    const int v = kTable.value[ch];
    if (v < 0) {
      continue;  // white space, line breaks and other noise
    }
    bits = (bits << 6) | static_cast<uint32_t>(v);
    if (++pending == 4) {
      output[written++] = static_cast<unsigned char>(bits >> 16);
      output[written++] = static_cast<unsigned char>(bits >> 8);
      output[written++] = static_cast<unsigned char>(bits);
      bits = 0;
      pending = 0;
    }
  }

  // The tail, whether or not "=" padding marks it: two characters carry one
  // byte and three carry two. A single character cannot make a byte: before
  // "=" that is an error; at the end of unpadded input it is dropped and the
  // good bytes stay (as the Part says).
  int result = 0;
  switch (pending) {
    case 2:
      output[written++] = static_cast<unsigned char>(bits >> 4);
      break;
    case 3:
      output[written++] = static_cast<unsigned char>(bits >> 10);
      output[written++] = static_cast<unsigned char>(bits >> 2);
      break;
    case 1:
      result = padded ? 1 : 0;
      break;
    default:
      break;
  }
  if (outputLength != nullptr) {
    *outputLength = written;
  }
  return result;
}

int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out) {
  if (out == nullptr) {
    return 0;
  }
  if (in == nullptr) {
    inLength = 0;
  }
  const uint64_t capacity = static_cast<uint64_t>(inLength) * 3 / 4 + 1;
  *out = new unsigned char[capacity];
  unsigned int outLength = 0;
  if (_base64Decode(in, inLength, *out, &outLength) != 0) {
    delete[] * out;
    *out = nullptr;
    return 0;
  }
  return static_cast<int>(outLength);
}

}  // extern "C"

NS_CC_END
