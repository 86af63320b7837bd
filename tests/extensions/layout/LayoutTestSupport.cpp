/*
 * Tests use these helpers to turn JSON layouts into layout bytes through one long-lived Python
 * writer process, read those bytes back into node trees, and build byte streams by hand. compile()
 * caches results by exact JSON text and sends only new layouts to the static WriterProcess, which
 * starts on first use and speaks a length-prefixed text protocol over two pipes. LayoutFixture
 * retains each root it is handed until TearDown. RecordingTarget and RecordingTargetLoader capture
 * each member, custom property, selector lookup and load callback the reader makes, so tests can
 * compare the recorded lists afterwards.
 */
#include "LayoutTestSupport.h"

#include <unistd.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>

using namespace engine2d;
using namespace engine2d::extension;

namespace layouttest {

namespace {
const std::string kWriter = std::string(FARM_TEST_DATA_DIR) + "/../../tools/layout/ccbwriter.py";

// Creates each folder prefix that ends just before a '/', so a file path gets only its folders and
// a path with a trailing '/' gets itself too. It starts at index 1 so a leading '/' is not passed
// as an empty name. mkdir errors, such as a folder that already exists, are ignored.
void makeDirs(const std::string& path) {
  for (size_t i = 1; i < path.size(); ++i) {
    if (path[i] == '/') {
      mkdir(path.substr(0, i).c_str(), 0755);
    }
  }
}
}  // namespace

const std::string& scratchDir() {
  // Built once per process; the pid in the name keeps test programs that run at the same time from
  // sharing files.
  static const std::string dir = [] {
    std::string d = std::string(FARM_TEST_OUTPUT_DIR) + "/layout-" + std::to_string(getpid()) + "/";
    makeDirs(d);
    return d;
  }();
  return dir;
}

void writeFile(const std::string& name, const Bytes& bytes) {
  const std::string path = scratchDir() + name;
  // The name may contain folders, as in "a/b.ccbi", so they are created under the scratch folder
  // first.
  makeDirs(path);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

namespace {
// One layout writer process serves every layout a test program compiles: it
// reads "N\n" + N bytes of JSON and answers "ok N\n" or "error N\n" + N bytes.
class WriterProcess {
 public:
  // Closing to_ first gives the writer end-of-file on its input before waitpid waits for it to
  // exit, and waitpid also reaps the child.
  ~WriterProcess() {
    if (to_ != nullptr) fclose(to_);
    if (from_ != nullptr) fclose(from_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  // False with `out` holding the writer's message when it refused the layout.
  bool write(const std::string& json, Bytes& out, std::string& error) {
    // The writer is started lazily on the first layout; once started it is never restarted, so a
    // writer that exited makes every later call fail at the answer read.
    if (!start()) {
      error = "the layout writer did not start";
      return false;
    }
    fprintf(to_, "%zu\n", json.size());
    fwrite(json.data(), 1, json.size(), to_);
    fflush(to_);
    char status[16] = {0};
    size_t n = 0;
    // The width 15 fits the 16-byte buffer with its terminator; the newline check makes sure the
    // payload starts on the next byte and not after stray text.
    if (fscanf(from_, "%15s %zu", status, &n) != 2 || fgetc(from_) != '\n') {
      error = "the layout writer stopped answering";
      return false;
    }
    // The payload is read even for an error answer, because it then carries the writer's message
    // and the stream must stay in step for the next request.
    std::string payload(n, '\0');
    if (n > 0 && fread(&payload[0], 1, n, from_) != n) {
      error = "the layout writer's answer was cut short";
      return false;
    }
    if (std::string(status) != "ok") {
      error = payload;
      return false;
    }
    out.assign(payload.begin(), payload.end());
    return true;
  }

 private:
  bool start() {
    if (pid_ > 0) return true;
    // A writer that died must fail the test, not kill the program.
    signal(SIGPIPE, SIG_IGN);
    // in carries requests to the child's stdin and back carries answers from its stdout.
    int in[2], back[2];
    if (pipe(in) != 0) return false;
    if (pipe(back) != 0) {
      close(in[0]);
      close(in[1]);
      return false;
    }
    pid_ = fork();
    // In the child, both pipes are moved onto fds 0 and 1 and every original end is closed, so the
    // child holds no copy of the request pipe's write end and can see end-of-file when the parent
    // closes it.
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(back[1], 1);
      close(in[0]);
      close(in[1]);
      close(back[0]);
      close(back[1]);
      execl(FARM_PYTHON3, "python3", kWriter.c_str(), "serve", static_cast<char*>(nullptr));
      // Reached only when execl fails; _exit leaves without running the parent's static
      // destructors in the child.
      _exit(127);
    }
    // These ends belong to the child; they are closed on fork failure too, where pid_ stays
    // negative so the next call tries again.
    close(in[0]);
    close(back[1]);
    if (pid_ < 0) {
      close(in[1]);
      close(back[0]);
      return false;
    }
    to_ = fdopen(in[1], "w");
    from_ = fdopen(back[0], "r");
    return to_ != nullptr && from_ != nullptr;
  }

  pid_t pid_ = -1;
  FILE* to_ = nullptr;
  FILE* from_ = nullptr;
};
}  // namespace

Bytes compile(const std::string& json) {
  // Keyed by the exact JSON text, so even whitespace differences mean a new request. Refused
  // layouts are not stored and are sent again on each call.
  static std::map<std::string, Bytes> cache;
  static WriterProcess writer;
  auto found = cache.find(json);
  if (found != cache.end()) {
    return found->second;
  }
  Bytes bytes;
  std::string error;
  if (!writer.write(json, bytes, error)) {
    // A non-fatal failure: the test goes on with empty bytes, which the reader then has to reject.
    ADD_FAILURE() << "the layout writer refused the layout: " << error;
    return Bytes();
  }
  cache[json] = bytes;
  return bytes;
}

CCNode* readBytes(const Bytes& bytes, CCObject* owner, CCSize parentSize,
                  CCBMemberVariableAssigner* assigner, CCBSelectorResolver* resolver,
                  CCNodeLoaderListener* listener, CCNodeLoaderLibrary* library) {
  // The reader and the data are released right after reading; the returned root is not retained
  // here, which is why load() passes it to keep().
  CCData* data = new CCData(bytes.data(), bytes.size());
  CCBReader* reader =
      new CCBReader(library ? library : CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary(), assigner,
                    resolver, listener);
  CCNode* root = reader->readNodeGraphFromData(data, owner, parentSize);
  reader->release();
  data->release();
  return root;
}

ByteBuilder& ByteBuilder::raw(std::initializer_list<int> bytes) {
  // Each value keeps only its low 8 bits, so 256 would be written as 0.
  for (int b : bytes) out.push_back(static_cast<unsigned char>(b));
  return *this;
}

ByteBuilder& ByteBuilder::text(const std::string& s) {
  // The length is written high byte first, then the raw characters with no terminator; "ab" gives
  // 00 02 'a' 'b'.
  out.push_back(static_cast<unsigned char>(s.size() >> 8));
  out.push_back(static_cast<unsigned char>(s.size() & 0xFF));
  out.insert(out.end(), s.begin(), s.end());
  return *this;
}

ByteBuilder& ByteBuilder::uint(unsigned int n) {
  // Writes n + 1 as z zero bits, a one bit, then the z lower bits of n + 1 from high to low, where
  // z is the index of its top bit; bits fill each byte from its lowest bit up. For n = 3, v = 4
  // and z = 2, the bits are 0 0 1 0 0, giving the single byte 0x04; n = 0 gives 0x01.
  const unsigned long long v = static_cast<unsigned long long>(n) + 1;
  int z = 0;
  while ((v >> (z + 1)) != 0) ++z;
  std::vector<int> bits(static_cast<size_t>(z), 0);
  bits.push_back(1);
  for (int i = z - 1; i >= 0; --i) bits.push_back(static_cast<int>((v >> i) & 1));
  unsigned char current = 0;
  int k = 0;
  for (int bit : bits) {
    if (bit) current |= static_cast<unsigned char>(1 << k);
    if (++k == 8) {
      out.push_back(current);
      current = 0;
      k = 0;
    }
  }
  if (k != 0) out.push_back(current);
  return *this;
}

ByteBuilder& ByteBuilder::sint(int n) {
  // Maps signed to unsigned by zigzag: 0, -1, 1, -2 become 0, 1, 2, 3. The 64-bit product keeps -2
  // * n from overflowing at INT_MIN.
  return uint(n >= 0 ? 2u * static_cast<unsigned int>(n) : static_cast<unsigned int>(-2LL * n - 1));
}

ByteBuilder& ByteBuilder::header(const std::vector<std::string>& strings) {
  // The order is fixed: magic, version, the flag byte, then the string count and each string, then
  // the sequence count and the auto-play value.
  raw({'i', 'b', 'c', 'c'}).uint(5).byte(0).uint(static_cast<unsigned int>(strings.size()));
  for (const auto& s : strings) text(s);
  return uint(0).sint(-1);
}

void LayoutFixture::SetUp() {
  DirectorGLFixture::SetUp();
  if (HasFatalFailure()) {
    return;
  }
  // The design size matches the 480 x 320 default parentSize of readBytes() and load().
  view->setDesignResolutionSize(480, 320, kResolutionExactFit);
  scene = CCScene::create();
  director->runWithScene(scene);
  pump.step();
  // The scratch folder is searched before the shared resources, so files a test writes with
  // writeFile() are found by the names layouts use.
  CCFileUtils::sharedFileUtils()->setSearchPaths(
      {scratchDir(), std::string(FARM_TEST_DATA_DIR) + "/../../Resources/"});
}

void LayoutFixture::TearDown() {
  for (CCNode* node : kept_) {
    node->cleanup();  // actions and timers of the whole tree, nested files' timelines too
    node->release();
  }
  kept_.clear();
  // The search paths are shared state, so they are emptied so that later fixtures do not find this
  // test's scratch files.
  CCFileUtils::sharedFileUtils()->setSearchPaths({});
  DirectorGLFixture::TearDown();
}

CCNode* LayoutFixture::keep(CCNode* node) {
  // A null root is passed through unkept, so load() can be called on layouts the reader rejects.
  if (node != nullptr) {
    node->retain();
    kept_.push_back(node);
  }
  return node;
}

CCNode* LayoutFixture::load(const std::string& json, CCObject* owner, CCSize parentSize) {
  return keep(readBytes(compile(json), owner, parentSize));
}

// --- RecordingTarget ---

RecordingTarget* RecordingTarget::create() {
  RecordingTarget* ret = new RecordingTarget();
  // The result of init() is not checked; the caller gets an autoreleased node.
  ret->init();
  ret->autorelease();
  return ret;
}

bool RecordingTarget::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
  (void)target;
  members.emplace_back(name, node);
  // Every assignment is recorded, whatever acceptMembers says; the flag only decides what is
  // reported back to the reader.
  return acceptMembers;
}

bool RecordingTarget::onAssignCCBCustomProperty(CCObject* target, const char* name,
                                                CCBValue* value) {
  (void)target;
  std::ostringstream text;
  // Ints, floats, bools and bytes are printed as text; any other type goes through
  // getStringValue(). Floats use the stream's default six significant digits, so 0.5 records as
  // "0.5".
  switch (value->getType()) {
    case kIntValue:
      text << value->getIntValue();
      break;
    case kFloatValue:
      text << value->getFloatValue();
      break;
    case kBoolValue:
      text << (value->getBoolValue() ? "true" : "false");
      break;
    case kUnsignedCharValue:
      text << static_cast<int>(value->getByteValue());
      break;
    default:
      text << value->getStringValue();
  }
  custom.emplace_back(name, text.str());
  return acceptCustom;
}

SEL_MenuHandler RecordingTarget::onResolveCCBCCMenuItemSelector(CCObject* target,
                                                                const char* name) {
  (void)target;
  // The prefix records which of the three lookups asked, so "menu:onTap" and "control:onTap"
  // differ in resolved.
  resolved.push_back(std::string("menu:") + name);
  // Only the one expected name resolves, and only while knowsSelectors is set; every other name
  // gets nullptr.
  if (knowsSelectors && std::string(name) == "onTap") {
    return menu_selector(RecordingTarget::onTap);
  }
  return nullptr;
}

SEL_CallFuncN RecordingTarget::onResolveCCBCCCallFuncSelector(CCObject* target, const char* name) {
  (void)target;
  resolved.push_back(std::string("callfunc:") + name);
  if (knowsSelectors && std::string(name) == "onKeyframe") {
    return callfuncN_selector(RecordingTarget::onKeyframe);
  }
  return nullptr;
}

SEL_CCControlHandler RecordingTarget::onResolveCCBCCControlSelector(CCObject* target,
                                                                    const char* name) {
  (void)target;
  resolved.push_back(std::string("control:") + name);
  if (knowsSelectors && std::string(name) == "onControl") {
    return cccontrol_selector(RecordingTarget::onControl);
  }
  return nullptr;
}

void RecordingTarget::onNodeLoaded(CCNode* node, CCNodeLoader* loader) {
  (void)loader;
  // Records the node's child count at the moment the reader reports it loaded, so tests can check
  // children were attached first.
  loadedChildCounts.push_back(node->getChildrenCount());
}

void RecordingTarget::onTap(CCObject* sender) {
  (void)sender;
  calls.push_back("onTap");
}

void RecordingTarget::onControl(CCObject* sender, unsigned int event) {
  (void)sender;
  // The event number is kept in the text, so "onControl:1" records event 1.
  calls.push_back("onControl:" + std::to_string(event));
}

void RecordingTarget::onKeyframe(CCNode* node) {
  (void)node;
  calls.push_back("onKeyframe");
}

}  // namespace layouttest

namespace layouttest {

RecordingTargetLoader* RecordingTargetLoader::loader() {
  RecordingTargetLoader* ret = new RecordingTargetLoader();
  ret->autorelease();
  return ret;
}

CCNode* RecordingTargetLoader::createCCNode(CCNode* parent, CCBReader* reader) {
  (void)parent;
  (void)reader;
  return RecordingTarget::create();
}

CCNodeLoaderLibrary* testLibrary() {
  CCNodeLoaderLibrary* library = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
  // The default loaders are kept, so layouts can mix engine classes with "RecordingTarget".
  library->registerCCNodeLoader("RecordingTarget", RecordingTargetLoader::loader());
  return library;
}

}  // namespace layouttest
