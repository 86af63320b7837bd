// Runs a fuzz target's entry point over saved inputs, for builds without
// libFuzzer (the sanitizer test build): every file named, and every file
// below a folder named, in name order, each in a heap buffer of exactly its
// size, as libFuzzer hands them over. A crash or sanitizer report ends the
// program with a failure; so does any of the limits libFuzzer enforces on a
// replay, given with its flags:
//   -rss_limit_mb=N     the process's peak memory above N MB (checked every
//                       second, as libFuzzer does), and any single
//                       allocation above N MB
//   -malloc_limit_mb=N  the single-allocation limit alone (default: as rss)
//   -timeout=N          one input running for more than N seconds
// Other flags are accepted and ignored, so a libFuzzer command line works.

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// From the sanitizer runtime, when the program has one.
extern "C" __attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(
    void (*malloc_hook)(const volatile void*, size_t), void (*free_hook)(const volatile void*));
extern "C" __attribute__((weak)) void __sanitizer_print_stack_trace();
extern "C" __attribute__((weak)) int __asan_report_present();

namespace {

size_t g_malloc_limit_bytes = 0;
const char* g_current_input = "(none)";
std::atomic<bool> g_dying{false};

void writeError(const char* text) {
  ssize_t unused = write(STDERR_FILENO, text, strlen(text));
  (void)unused;
}

void mallocHook(const volatile void*, size_t size) {
  if (g_malloc_limit_bytes == 0 || size <= g_malloc_limit_bytes || g_dying.exchange(true)) {
    return;
  }
  char line[256];
  snprintf(line, sizeof line, "==%d== ERROR: replay: out-of-memory (malloc(%zu)) on %s\n",
           static_cast<int>(getpid()), size, g_current_input);
  writeError(line);
  if (__sanitizer_print_stack_trace) {
    __sanitizer_print_stack_trace();
  }
  writeError("SUMMARY: replay: out-of-memory\n");
  _exit(1);
}

void freeHook(const volatile void*) {}

// No stack trace here: the signal may come while the sanitizer is printing
// a report of its own, and its symbolizer's lock would never be released.
void onAlarm(int) {
  if (__asan_report_present && __asan_report_present()) {
    alarm(5);  // a report is being written: let it finish and end the program
    return;
  }
  if (g_dying.exchange(true)) {
    return;
  }
  writeError("==replay== ERROR: timeout on ");
  writeError(g_current_input);
  writeError("\nSUMMARY: replay: timeout\n");
  _exit(1);
}

size_t peakRssMb() {
  struct rusage usage;
  if (getrusage(RUSAGE_SELF, &usage) != 0) {
    return 0;
  }
  return static_cast<size_t>(usage.ru_maxrss) >> 10;
}

void watchRss(size_t limit_mb) {
  for (;;) {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const size_t used = peakRssMb();
    if (used > limit_mb && !g_dying.exchange(true)) {
      char line[256];
      snprintf(line, sizeof line,
               "==%d== ERROR: replay: out-of-memory (used: %zuMb; exceeds: %zuMb) on %s\n"
               "SUMMARY: replay: out-of-memory\n",
               static_cast<int>(getpid()), used, limit_mb, g_current_input);
      writeError(line);
      _exit(1);
    }
  }
}

bool flagValue(const char* arg, const char* name, long* value) {
  const size_t n = strlen(name);
  if (strncmp(arg, name, n) != 0 || arg[n] != '=') {
    return false;
  }
  *value = strtol(arg + n + 1, nullptr, 10);
  return true;
}

void collect(const std::string& path, std::vector<std::string>* files) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    fprintf(stderr, "replay: cannot read %s\n", path.c_str());
    exit(1);
  }
  if (!S_ISDIR(st.st_mode)) {
    files->push_back(path);
    return;
  }
  DIR* dir = opendir(path.c_str());
  if (!dir) {
    fprintf(stderr, "replay: cannot open folder %s\n", path.c_str());
    exit(1);
  }
  std::vector<std::string> names;
  while (dirent* e = readdir(dir)) {
    if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) {
      names.push_back(e->d_name);
    }
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    collect(path + "/" + name, files);
  }
}

}  // namespace

int main(int argc, char** argv) {
  long rss_limit_mb = 2048;
  long malloc_limit_mb = -1;
  long timeout_s = 1200;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] == '-') {
      if (!flagValue(arg, "-rss_limit_mb", &rss_limit_mb) &&
          !flagValue(arg, "-malloc_limit_mb", &malloc_limit_mb) &&
          !flagValue(arg, "-timeout", &timeout_s)) {
        fprintf(stderr, "replay: ignoring %s\n", arg);
      }
      continue;
    }
    collect(arg, &files);
  }
  if (files.empty()) {
    fprintf(stderr, "usage: %s [-rss_limit_mb=N] [-timeout=N] FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  if (malloc_limit_mb < 0) {
    malloc_limit_mb = rss_limit_mb;
  }
  if (malloc_limit_mb > 0) {
    if (!__sanitizer_install_malloc_and_free_hooks) {
      fprintf(stderr, "replay: no sanitizer runtime: the allocation limit cannot be checked\n");
      return 2;
    }
    g_malloc_limit_bytes = static_cast<size_t>(malloc_limit_mb) << 20;
    __sanitizer_install_malloc_and_free_hooks(mallocHook, freeHook);
  }
  if (rss_limit_mb > 0) {
    std::thread(watchRss, static_cast<size_t>(rss_limit_mb)).detach();
  }
  signal(SIGALRM, onAlarm);

  if (LLVMFuzzerInitialize) {
    LLVMFuzzerInitialize(&argc, &argv);
  }
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
      fprintf(stderr, "replay: cannot read %s\n", file.c_str());
      return 1;
    }
    // A buffer of exactly the input's size, so that reading past it is seen.
    std::unique_ptr<uint8_t[]> data(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), data.get());
    g_current_input = file.c_str();
    alarm(static_cast<unsigned>(timeout_s));
    LLVMFuzzerTestOneInput(data.get(), bytes.size());
    alarm(0);
  }
  g_current_input = "(after the last input)";
  printf("replay: %zu inputs ran\n", files.size());
  return 0;
}
