// The settings file (UserDefault.xml) may be damaged or edited by hand: its
// reader must end cleanly on any bytes and either refuse the text or give
// key -> text entries.

#include <cstdint>
#include <map>
#include <string>

#include "support/user_default/CCUserDefault.h"
#include "platform/CCCommon.h"

// The reader logs what it refuses: kept out of the fuzzer's output, which
// it filled at a line or more a run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine2d::CCLogSetEchoToStderr(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::map<std::string, std::string> values;
  engine2d::CCUserDefault::readSettingsXml(reinterpret_cast<const char*>(data), size, &values);
  volatile size_t sink = 0;
  for (const auto& kv : values) {
    sink = sink + kv.first.size() + kv.second.size();
  }
  return 0;
}
