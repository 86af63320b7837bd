// A target for checking replay_main.cpp itself (fuzz/replay_selftest.sh):
// the first byte of an input chooses what the round does.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) {
    return 0;
  }
  switch (data[0]) {
    case 'm': {  // one allocation of 150 MB
      char* p = static_cast<char*>(malloc(150u << 20));
      p[0] = 1;
      free(p);
      break;
    }
    case 'r': {  // 200 MB in 1 MB blocks, kept for the rest of the program
      for (int i = 0; i < 200; ++i) {
        char* p = static_cast<char*>(malloc(1u << 20));
        memset(p, 1, 1u << 20);
        static char* volatile keep;
        keep = p;
      }
      sleep(4);  // the limit is checked once a second
      break;
    }
    case 's':  // longer than the time limit
      sleep(6);
      break;
    case 'o': {  // reads one byte past the input
      volatile uint8_t past = data[size];
      (void)past;
      break;
    }
    default:  // a round within every limit
      break;
  }
  return 0;
}
