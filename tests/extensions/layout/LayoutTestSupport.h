#pragma once
// Helpers of the layout reader tests: layouts written from JSON with the
// layout writer (tools/layout/ccbwriter.py), read with a reader on the
// shared loader library, hand-made byte streams for damaged files, and
// recording binding targets and sound engine.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine2d.h"
#include "extensions.h"
#include "testkit/GLFixtures.h"
#include "testkit/LogSink.h"

namespace layouttest {

using Bytes = std::vector<unsigned char>;

/// The .ccbi bytes the layout writer makes of `json`; fails the test (and
/// gives no bytes) when the writer refuses it.
Bytes compile(const std::string& json);

/// A folder of this test process for layout files (with a trailing "/").
const std::string& scratchDir();
/// Writes `bytes` to scratchDir() + `name` (folders included).
void writeFile(const std::string& name, const Bytes& bytes);

/// Reads `bytes` with a reader on `library` (the shared one when null); the
/// root node is retained by the caller's fixture through keep().
engine2d::CCNode* readBytes(const Bytes& bytes, engine2d::CCObject* owner = nullptr,
                            engine2d::CCSize parentSize = engine2d::CCSize(480, 320),
                            engine2d::extension::CCBMemberVariableAssigner* assigner = nullptr,
                            engine2d::extension::CCBSelectorResolver* resolver = nullptr,
                            engine2d::extension::CCNodeLoaderListener* listener = nullptr,
                            engine2d::extension::CCNodeLoaderLibrary* library = nullptr);

/// The bytes of a layout file, written by hand.
class ByteBuilder {
 public:
  ByteBuilder& raw(std::initializer_list<int> bytes);
  ByteBuilder& text(const std::string& s);  // 2-byte length, then the bytes
  ByteBuilder& uint(unsigned int n);
  ByteBuilder& sint(int n);
  ByteBuilder& byte(int b) {
    out.push_back(static_cast<unsigned char>(b));
    return *this;
  }
  /// Magic, version 5, not script-controlled, the strings, no sequences, no
  /// auto-play.
  ByteBuilder& header(const std::vector<std::string>& strings);
  Bytes out;
};

/// The director on the 480 x 320 view; frames drain the autorelease pool.
/// Nodes handed to keep() live until the test ends.
class LayoutFixture : public testkit::DirectorGLFixture {
 protected:
  void SetUp() override;
  void TearDown() override;
  engine2d::CCNode* keep(engine2d::CCNode* node);
  /// compile() then readBytes(); the root is kept.
  engine2d::CCNode* load(const std::string& json, engine2d::CCObject* owner = nullptr,
                         engine2d::CCSize parentSize = engine2d::CCSize(480, 320));
  /// The scene the director runs (for timelines, which need a running node).
  engine2d::CCScene* scene = nullptr;

 private:
  std::vector<engine2d::CCNode*> kept_;
};

/// A node that records what the reader hands it.
class RecordingTarget : public engine2d::CCNode,
                        public engine2d::extension::CCBMemberVariableAssigner,
                        public engine2d::extension::CCBSelectorResolver,
                        public engine2d::extension::CCNodeLoaderListener {
 public:
  static RecordingTarget* create();

  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* name,
                                 engine2d::CCNode* node) override;
  bool onAssignCCBCustomProperty(engine2d::CCObject* target, const char* name,
                                 engine2d::extension::CCBValue* value) override;
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::SEL_CallFuncN onResolveCCBCCCallFuncSelector(engine2d::CCObject* target,
                                                         const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;

  void onTap(engine2d::CCObject* sender);
  void onControl(engine2d::CCObject* sender, unsigned int event);
  void onKeyframe(engine2d::CCNode* node);

  bool acceptMembers = true;
  bool acceptCustom = true;
  bool knowsSelectors = true;
  std::vector<std::pair<std::string, engine2d::CCNode*>> members;
  std::vector<std::pair<std::string, std::string>> custom;  // name, value as text
  std::vector<std::string> resolved;
  std::vector<std::string> calls;
  std::vector<unsigned int> loadedChildCounts;
};

/// Records the effects the timelines play.
class RecordingAudio : public engine2d::audio::SimpleAudioEngine {
 public:
  RecordingAudio() { setSharedEngine(this); }
  ~RecordingAudio() override { setSharedEngine(nullptr); }
  RecordingAudio(const RecordingAudio&) = delete;
  RecordingAudio& operator=(const RecordingAudio&) = delete;
  unsigned int playEffect(const char* file, bool loop) override {
    played.push_back(file);
    loops.push_back(loop);
    return static_cast<unsigned int>(played.size());
  }
  std::vector<std::string> played;
  std::vector<bool> loops;
};

}  // namespace layouttest

namespace layouttest {

/// Makes RecordingTarget nodes; registered as "RecordingTarget" in
/// testLibrary().
class RecordingTargetLoader : public engine2d::extension::CCNodeLoader {
 public:
  static RecordingTargetLoader* loader();

 protected:
  engine2d::CCNode* createCCNode(engine2d::CCNode* parent,
                                 engine2d::extension::CCBReader* reader) override;
};

/// A new autoreleased library with the default loaders and
/// "RecordingTarget".
engine2d::extension::CCNodeLoaderLibrary* testLibrary();

}  // namespace layouttest
