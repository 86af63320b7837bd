// The configuration document: reading and indexing it, and looking rows up.
//
// Reading: a generated document of 20,000 rows over all fourteen groups,
// read by the game's reader (SAX walk, three indexes) against a plain
// tinyxml2 parse of the same file into an unordered map of attribute maps.
// Lookups: 10^6 random objectForKey(int) on the catalogue built from that
// document against the same lookups in an unordered_map<int, const Row*>.

#include <benchmark/benchmark.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "Util/Conf/TKDBLocalXMLParser.h"
#include "Util/Conf/TKDatabaseDefault.h"
#include "engine2d.h"

namespace {

// Rows written to the document, ids 100000 to 119999.
constexpr int kRows = 20000;

// Fourteen groups; the writer picks one with i % 14, so the count must match.
const char* const kGroups[] = {
    "Animal",      "Building", "Chest",          "Garbage",           "ActivityGarbage",
    "Init",        "Item",     "Level",          "PlayerGarbageItem", "PlayerActivityGarbageItem",
    "Achievement", "Mission",  "AnimalProperty", "AnimalRate"};

// Writes the document once per process; returns its path.
const std::string& documentPath() {
  // The lambda runs once on first call; the process id in the name keeps concurrent runs from
  // sharing a file.
  static const std::string path = [] {
    std::string p = "/tmp/bench_game_config_" + std::to_string(::getpid()) + ".xml";
    std::ofstream out(p);
    out << "<?xml version=\"1.0\"?>\n<database>\n";
    // Group declarations come first and carry no id, so the baseline reader skips them.
    for (const char* g : kGroups) out << "  <Group name=\"" << g << "\"/>\n";
    // Fixed seed, so every run writes the same document.
    std::mt19937 random(42);
    for (int i = 0; i < kRows; ++i) {
      const char* g = kGroups[i % 14];
      const int id = 100000 + i;
      // Row i = 5 gets in_store 4 (5 % 7 - 1), grid 2,3, and two input ids drawn from the row
      // range; in_store runs from -1 to 5.
      out << "  <" << g << " id=\"" << id << "\" name=\"row " << i << "\" type=\"workshop\""
          << " in_store=\"" << (i % 7) - 1 << "\" unlock_level=\"" << random() % 60 << "\""
          << " coin_cost=\"" << random() % 5000 << "\" grid=\"" << 1 + i % 4 << "," << 1 + i % 3
          << "\" input_id=\"" << 100000 + random() % kRows << ":2," << 100000 + random() % kRows
          << ":1\" assetposinfo=\"0,0,128,96\" grow_second=\"" << random() % 86400 << "\""
          << " second_to_output=\"600\" speed_cash=\"3\" output_exp=\"5\" data_type=\"seed\"/>\n";
    }
    out << "</database>\n";
    return p;
  }();
  return path;
}

void BM_ReadDocument_Game(benchmark::State& state) {
  const std::string& path = documentPath();
  for (auto _ : state) {
    TillKeep::TKDBLocalXMLParser* reader = new TillKeep::TKDBLocalXMLParser();
    bool ok = reader->initWithFile(path.c_str());
    benchmark::DoNotOptimize(ok);
    // Looks up the middle row so the read work cannot be discarded.
    benchmark::DoNotOptimize(reader->itemforkey(100000 + kRows / 2));
    // The reader is released each pass, so its teardown is timed as well.
    reader->release();
  }
  // Items are rows, so the rate reads as rows read per second.
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_ReadDocument_Baseline(benchmark::State& state) {
  const std::string& path = documentPath();
  for (auto _ : state) {
    tinyxml2::XMLDocument doc;
    doc.LoadFile(path.c_str());
    std::unordered_map<int, std::map<std::string, std::string>> rows;
    const tinyxml2::XMLElement* root = doc.RootElement();
    for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement() : nullptr; e != nullptr;
         e = e->NextSiblingElement()) {
      std::map<std::string, std::string> attrs;
      for (const tinyxml2::XMLAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
        attrs.emplace(a->Name(), a->Value());
      }
      // Elements without an id get -1 and are left out, which drops the Group declarations.
      const int id = e->IntAttribute("id", -1);
      if (id >= 0) rows.emplace(id, std::move(attrs));
    }
    benchmark::DoNotOptimize(rows.size());
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

std::vector<int> lookupIds() {
  std::vector<int> ids(1000000);
  std::mt19937 random(7);
  // Draws from 22,000 ids over 20,000 rows, so about one lookup in eleven misses.
  for (int& id : ids) id = 100000 + static_cast<int>(random() % (kRows + kRows / 10));  // some miss
  return ids;
}

TillKeep::TKDatabaseDefault* catalogue() {
  // Built once: a release pool is pushed, and the reader is installed as the parser singleton
  // before shared() is called, then kept for the process.
  static TillKeep::TKDatabaseDefault* db = [] {
    engine2d::CCPoolManager::sharedPoolManager()->push();
    auto* reader = new TillKeep::TKDBLocalXMLParser();
    reader->initWithFile(documentPath().c_str());
    TillKeep::TKDBLocalXMLParser::sm_pDBLocalXMLParser = reader;
    return TillKeep::TKDatabaseDefault::shared();
  }();
  return db;
}

void BM_Lookup_Catalogue(benchmark::State& state) {
  TillKeep::TKDatabaseDefault* db = catalogue();
  const std::vector<int> ids = lookupIds();
  for (auto _ : state) {
    size_t found = 0;
    for (int id : ids) found += db->objectForKey(id) != nullptr;
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}

void BM_Lookup_Baseline(benchmark::State& state) {
  TillKeep::TKDatabaseDefault* db = catalogue();
  std::unordered_map<int, const TillKeep::TKDBBaseDefault*> map;
  // Copies the catalogue's own id index, so both lookups search exactly the same rows.
  for (const auto& entry : db->getRowsById()) map.emplace(entry.first, entry.second);
  const std::vector<int> ids = lookupIds();
  for (auto _ : state) {
    size_t found = 0;
    for (int id : ids) {
      auto it = map.find(id);
      // Null rows count as misses, as the catalogue lookup's null check does.
      found += it != map.end() && it->second != nullptr;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ids.size()));
}

}  // namespace

BENCHMARK(BM_ReadDocument_Game)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDocument_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup_Catalogue)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup_Baseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  // Deletes the generated document once all benchmarks finish; documentPath returns the cached
  // path without writing again.
  std::remove(documentPath().c_str());
  return 0;
}
