#pragma once
// Reads a compiled layout file (".ccbi") from a byte buffer into a tree of
// nodes. Each node record names a class; the loader registered under that
// name in the loader library creates the node and applies its properties.
// Named nodes are bound to members of the owner or the root node, callbacks
// are resolved by name, timelines go to the file's animation manager (the
// root node's user object afterwards), and nested layout files are read in
// place of their container.
//
//   unsigned long size = 0;
//   unsigned char* bytes = CCFileUtils::sharedFileUtils()->getFileData(path, "rb", &size);
//   CCData* data = new CCData(bytes, size);
//   delete[] bytes;
//   CCBReader reader(CCNodeLoaderLibrary::sharedCCNodeLoaderLibrary(), nullptr, nullptr,
//                    nullptr);
//   CCNode* root = reader.readNodeGraphFromData(data, dialog,
//                                               CCDirector::sharedDirector()->getWinSize());
//   data->release();
//
// Every length, index and count of the file is checked against the data: a
// truncated or damaged file, a class without a loader or a property type the
// format does not have ends the read with null. Main thread only; one read
// per reader.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCPlatformMacros.h"
#include "sprite_nodes/CCSpriteFrame.h"

NS_CC_EXT_BEGIN

#define kCCBVersion 5

/// Whom a member binding or a callback targets.
enum {
  kCCBTargetTypeNone = 0,
  kCCBTargetTypeDocumentRoot = 1,
  kCCBTargetTypeOwner = 2,
};

/// Platforms of a property: 0 and 1 apply it, others only decode it.
enum {
  kCCBPlatformAll = 0,
  kCCBPlatformIOS = 1,
  kCCBPlatformMac = 2,
};

class CCNodeLoader;
class CCNodeLoaderLibrary;

class CCBReader : public ::engine2d::CCObject {
 public:
  /// The library is retained; the other three may be null and are not.
  CCBReader(CCNodeLoaderLibrary* pCCNodeLoaderLibrary,
            CCBMemberVariableAssigner* pCCBMemberVariableAssigner = nullptr,
            CCBSelectorResolver* pCCBSelectorResolver = nullptr,
            CCNodeLoaderListener* pCCNodeLoaderListener = nullptr);
  /// The reader of a file nested in the one `pCCBReader` reads.
  explicit CCBReader(CCBReader* pCCBReader);
  ~CCBReader() override;
  CCBReader(const CCBReader&) = delete;
  CCBReader& operator=(const CCBReader&) = delete;

  /// Makes the animation manager. Always true.
  bool init();

  /// Reads a whole file; the root node (autoreleased) or null. A read that
  /// fails part-way (a damaged file, a damaged or self-nesting nested file, too
  /// many nested files) gives null after the owner and the assigner may
  /// already have been handed members and callbacks of the dropped nodes:
  /// a caller that gets null drops whatever it was given during the read.
  ::engine2d::CCNode* readNodeGraphFromData(CCData* pData, ::engine2d::CCObject* pOwner,
                                            const ::engine2d::CCSize& parentSize);
  /// Header, strings, sequences and the root record; also used for nested
  /// files. Null when the file cannot be read.
  ::engine2d::CCNode* readFileWithCleanUp(bool bCleanUp, ::engine2d::CCDictionary* am);
  /// Clears the user object of `pNode` and of every node below it.
  void cleanUpNodeGraph(::engine2d::CCNode* pNode);

  /// Takes the data of a nested file (retained) and starts at its first
  /// byte; used by the nested-file property.
  void setData(CCData* pData);
  /// Takes the owner (retained) for the read of a nested file.
  void setOwner(::engine2d::CCObject* pOwner);

  // Primitive reads; each advances the position. A read past the end of the
  // data gives 0 (or an empty text) and marks the read as failed.
  int readInt(bool pSigned);
  float readFloat();
  bool readBool();
  unsigned char readByte();
  bool getBit();
  std::string readUTF8();
  std::string readCachedString();
  /// An unsigned count of entries that each take at least one byte; a count
  /// beyond the bytes left marks the read as failed and gives 0.
  int readCount();

  /// Marks the read as failed: it ends with null at the next check.
  void setReadFailed();
  bool hasReadFailed() const { return m_bReadFailed; }

  const std::string& getCCBRootPath() const { return mCCBRootPath; }
  CCBAnimationManager* getAnimationManager() { return mActionManager; }
  /// Retains the new manager, releases the old one.
  void setAnimationManager(CCBAnimationManager* pAnimationManager);
  ::engine2d::CCDictionary* getAnimationManagers() { return mActionManagers; }
  void setAnimationManagers(::engine2d::CCDictionary* x) { mActionManagers = x; }
  CCBMemberVariableAssigner* getCCBMemberVariableAssigner() { return mCCBMemberVariableAssigner; }
  CCBSelectorResolver* getCCBSelectorResolver() { return mCCBSelectorResolver; }
  CCNodeLoaderLibrary* getNodeLoaderLibrary() { return mCCNodeLoaderLibrary; }
  /// The names of the properties animated by the node being read; null
  /// outside a node record.
  std::set<std::string>* getAnimatedProperties() { return mAnimatedProps; }
  std::set<std::string>& getLoadedSpriteSheet() { return mLoadedSpriteSheets; }
  ::engine2d::CCObject* getOwner() { return mOwner; }
  bool isJSControlled() const { return jsControlled; }
  /// How deep this reader's file is nested (0 for the outermost).
  int getNestingDepth() const { return mNestingDepth; }

  static float getResolutionScale();

  void addOwnerOutletName(std::string name);
  void addOwnerOutletNode(::engine2d::CCNode* node);
  void addOwnerCallbackName(std::string name);
  void addOwnerCallbackNode(::engine2d::CCNode* node);
  /// New autoreleased arrays of CCString.
  ::engine2d::CCArray* getOwnerOutletNames();
  ::engine2d::CCArray* getOwnerCallbackNames();
  ::engine2d::CCArray* getOwnerOutletNodes() { return mOwnerOutletNodes; }
  ::engine2d::CCArray* getOwnerCallbackNodes() { return mOwnerCallbackNodes; }
  ::engine2d::CCArray* getNodesWithAnimationManagers() { return mNodesWithAnimationManagers; }
  ::engine2d::CCArray* getAnimationManagersForNodes() { return mAnimationManagersForNodes; }
  void addDocumentCallbackName(std::string name);
  void addDocumentCallbackNode(::engine2d::CCNode* node);

  /// The text after the last "/", or the whole text.
  static std::string lastPathComponent(const char* pString);
  /// The text without the extension of its last path component (from the
  /// last "." after the last "/"), or the whole text.
  static std::string deletePathExtension(const char* pString);

  bool readHeader();
  bool readStringCache();
  bool readSequences();
  ::engine2d::CCNode* readNodeGraph(::engine2d::CCNode* pParent);
  CCBKeyframe* readKeyframe(int type);
  bool readCallbackKeyframesForSeq(CCBSequence* seq);
  bool readSoundKeyframesForSeq(CCBSequence* seq);

  /// Deepest nesting of node records and of nested files that a read accepts.
  static const int kMaxNodeDepth = 256;
  static const int kMaxFileDepth = 16;
  /// Most nested files one load reads, all levels together: past it the load
  /// fails (a few small files naming each other several times would
  /// otherwise be read exponentially often).
  static const int kMaxNestedReads = 256;

  /// What the readers of one load share: the full paths of the nested files
  /// being read, outermost first, and how many nested reads the load made.
  struct NestedLoad {
    std::vector<std::string> paths;
    int reads = 0;
    /// A failure of this load has been logged; the levels above stay quiet.
    bool reported = false;
  };
  NestedLoad& getNestedLoad() { return *mNestedLoad; }

 private:
  unsigned long bytesLeft() const;
  /// Stops what a node dropped by a failed read started (scheduled updates,
  /// actions), then gives null.
  ::engine2d::CCNode* dropNode(::engine2d::CCNode* node);
  ::engine2d::CCSpriteFrame* spriteFrameFor(const std::string& spriteSheet,
                                            const std::string& spriteFile);

  CCData* mData = nullptr;
  unsigned char* mBytes = nullptr;
  int mCurrentByte = -1;
  int mCurrentBit = -1;
  std::vector<std::string> mStringCache;
  std::set<std::string> mLoadedSpriteSheets;
  ::engine2d::CCObject* mOwner = nullptr;
  CCBAnimationManager* mActionManager = nullptr;
  ::engine2d::CCDictionary* mActionManagers = nullptr;
  std::set<std::string>* mAnimatedProps = nullptr;
  CCNodeLoaderLibrary* mCCNodeLoaderLibrary = nullptr;
  CCNodeLoaderListener* mCCNodeLoaderListener = nullptr;
  CCBMemberVariableAssigner* mCCBMemberVariableAssigner = nullptr;
  CCBSelectorResolver* mCCBSelectorResolver = nullptr;
  std::vector<std::string> mOwnerOutletNames;
  ::engine2d::CCArray* mOwnerOutletNodes = nullptr;
  ::engine2d::CCArray* mNodesWithAnimationManagers = nullptr;
  ::engine2d::CCArray* mAnimationManagersForNodes = nullptr;
  std::vector<std::string> mOwnerCallbackNames;
  ::engine2d::CCArray* mOwnerCallbackNodes = nullptr;
  std::string mCCBRootPath;
  bool jsControlled = false;
  bool m_bReadFailed = false;
  int mNodeDepth = 0;
  int mNestingDepth = 0;
  std::shared_ptr<NestedLoad> mNestedLoad;

  friend class CCNodeLoader;
};

NS_CC_EXT_END
