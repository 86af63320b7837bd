#pragma once
// Base64 decoding (standard alphabet with "+" and "/") of texture data
// embedded in property lists.

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

extern "C" {

/// Decodes `inputLength` bytes into `output`, which holds at least
/// inputLength × 3 / 4 + 1 bytes. Bytes outside the alphabet are skipped and
/// the first "=" ends the input. Returns 1 when "=" follows a single stray
/// character, 0 otherwise (a single character at the end of unpadded input is
/// dropped); *outputLength receives the bytes written.
int _base64Decode(const unsigned char* input, unsigned int inputLength, unsigned char* output,
                  unsigned int* outputLength);

/// Decodes into a new buffer that the caller frees with delete[]. Returns the
/// decoded length; on error returns 0 with *out set to null. A valid input
/// that decodes to nothing returns 0 with a buffer that must still be freed.
int base64Decode(const unsigned char* in, unsigned int inLength, unsigned char** out);

}  // extern "C"

NS_CC_END
