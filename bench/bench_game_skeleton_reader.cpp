// The skeleton JSON reader on files of many references, each read from
// memory once per iteration:
//   BM_ReadKeysOfOneName   - 200,000 event keys and 20,000 attachment keys,
//                            all naming one event and one attachment: the
//                            baseline.
//   BM_ReadKeysOfManyNames - the same keys spread over 4,000 events and 4,000
//                            attachments, each key naming one defined late.
// Name lookups go through maps, so the two should cost about the same; a
// lookup that walked the definitions would make the second hundreds of times
// slower.

#include <benchmark/benchmark.h>

#include <string>

#include "spine/spine.h"

namespace {

constexpr int kEventKeys = 200000;
constexpr int kAttachmentKeys = 20000;
constexpr int kNames = 4000;

std::string file(int names) {
  std::string json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],)";
  json += R"("skins":{"default":{"s":{)";
  for (int i = 0; i < names; ++i) {
    json += (i ? "," : "") + std::string("\"a") + std::to_string(i) + "\":{}";
  }
  json += R"(}}},"events":{)";
  for (int i = 0; i < names; ++i) {
    json += (i ? "," : "") + std::string("\"e") + std::to_string(i) + "\":{}";
  }
  json += R"(},"animations":{"all":{"events":[)";
  for (int i = 0; i < kEventKeys; ++i) {
    json += (i ? "," : "") + std::string(R"({"time":0,"name":"e)") +
            std::to_string(names - 1 - i % names) + "\"}";
  }
  json += R"(],"slots":{"s":{"attachment":[)";
  for (int i = 0; i < kAttachmentKeys; ++i) {
    json += (i ? "," : "") + std::string(R"({"time":0,"name":"a)") +
            std::to_string(names - 1 - i % names) + "\"}";
  }
  json += "]}}}}}";
  return json;
}

void read(benchmark::State& state, const std::string& json) {
  for (auto _ : state) {
    spSkeletonJson* reader = spSkeletonJson_create(nullptr);
    spSkeletonData* data = spSkeletonJson_readSkeletonData(reader, json.data(), json.size());
    if (data == nullptr) {
      state.SkipWithError(reader->error.c_str());
      spSkeletonJson_dispose(reader);
      return;
    }
    benchmark::DoNotOptimize(data->animations.size());
    spSkeletonData_dispose(data);
    spSkeletonJson_dispose(reader);
  }
  state.counters["MiB"] = static_cast<double>(json.size()) / (1 << 20);
}

void BM_ReadKeysOfOneName(benchmark::State& state) {
  static const std::string json = file(1);
  read(state, json);
}
BENCHMARK(BM_ReadKeysOfOneName)->Unit(benchmark::kMillisecond);

void BM_ReadKeysOfManyNames(benchmark::State& state) {
  static const std::string json = file(kNames);
  read(state, json);
}
BENCHMARK(BM_ReadKeysOfManyNames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
