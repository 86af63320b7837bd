#pragma once
// The timelines of one layout file: its sequences, the keyframes of every
// animated node and property, the values those properties had in the file
// (base values), and the running of a sequence as actions on the nodes.
//
//   CCNode* root = reader.readNodeGraphFromData(data, owner, size);
//   auto* timelines = static_cast<CCBAnimationManager*>(root->getUserObject());
//   timelines->runAnimationsForSequenceNamed("Pop");
//
// Main thread only.

#include <string>
#include <vector>

#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBSequence.h"
#include "actions/CCActionInterval.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCBAnimationManagerDelegate {
 public:
  virtual ~CCBAnimationManagerDelegate() = default;
  /// A sequence of the manager has run to its end.
  virtual void animationSequenceCompleted(const char* name) = 0;
};

class CCBAnimationManager : public ::engine2d::CCObject {
 public:
  /// Calls init().
  CCBAnimationManager();
  ~CCBAnimationManager() override;
  CCBAnimationManager(const CCBAnimationManager&) = delete;
  CCBAnimationManager& operator=(const CCBAnimationManager&) = delete;

  /// Creates the owned arrays and dictionaries. Always true.
  virtual bool init();

  ::engine2d::CCArray* getSequences() { return mSequences; }
  int getAutoPlaySequenceId() const { return mAutoPlaySequenceId; }
  void setAutoPlaySequenceId(int autoPlaySequenceId) { mAutoPlaySequenceId = autoPlaySequenceId; }
  ::engine2d::CCNode* getRootNode() { return mRootNode; }
  /// Stops every action on the root and on every node this manager animates
  /// (a read that failed drops them: paused actions would keep them alive).
  void stopAllAnimatedNodes();
  void setRootNode(::engine2d::CCNode* pRootNode) { mRootNode = pRootNode; }
  const ::engine2d::CCSize& getRootContainerSize() const { return mRootContainerSize; }
  void setRootContainerSize(const ::engine2d::CCSize& rootContainerSize) {
    mRootContainerSize = rootContainerSize;
  }
  /// The node's content size, or the root container size for null.
  const ::engine2d::CCSize& getContainerSize(::engine2d::CCNode* pNode);
  CCBAnimationManagerDelegate* getDelegate() { return mDelegate; }
  /// Retains a delegate that is also an object, releases the previous one.
  void setDelegate(CCBAnimationManagerDelegate* pDelegate);
  ::engine2d::CCObject* getOwner() { return mOwner; }
  /// Not retained.
  void setOwner(::engine2d::CCObject* pOwner) { mOwner = pOwner; }
  bool isJSControlled() const { return jsControlled; }
  void setJSControlled(bool bJSControlled) { jsControlled = bJSControlled; }

  const std::string& getDocumentControllerName() const { return mDocumentControllerName; }
  void setDocumentControllerName(const std::string& name) { mDocumentControllerName = name; }
  void addDocumentCallbackNode(::engine2d::CCNode* node);
  void addDocumentCallbackName(std::string name);
  void addDocumentOutletNode(::engine2d::CCNode* node);
  void addDocumentOutletName(std::string name);
  ::engine2d::CCArray* getDocumentCallbackNames() { return mDocumentCallbackNames; }
  /// New autoreleased arrays of the listed nodes. The manager itself does not
  /// retain them: they belong to its root's tree, and the root may be among
  /// them (the root holds the manager, so retaining would make a cycle).
  ::engine2d::CCArray* getDocumentCallbackNodes();
  ::engine2d::CCArray* getDocumentOutletNames() { return mDocumentOutletNames; }
  ::engine2d::CCArray* getDocumentOutletNodes();
  ::engine2d::CCArray* getKeyframeCallbacks() { return mKeyframeCallbacks; }
  /// Ready-made call actions under "type:name", used for callback keyframes
  /// of script-controlled files.
  ::engine2d::CCDictionary* getKeyframeCallbackActions() { return mKeyframeCallFuncs; }
  const std::string& getLastCompletedSequenceName() const { return lastCompletedSequenceName; }

  /// Stores the node's sequences (sequence id -> property name -> property).
  /// Animated nodes other than the root are retained, so that a node taken
  /// out of the tree and freed elsewhere cannot be reached by a later run.
  void addNode(::engine2d::CCNode* pNode, ::engine2d::CCDictionary* pSeq);
  void setBaseValue(::engine2d::CCObject* pValue, ::engine2d::CCNode* pNode, const char* pPropName);
  ::engine2d::CCObject* getBaseValue(::engine2d::CCNode* pNode, const char* pPropName);
  /// Moves the timelines and base values of `fromNode` to `toNode`.
  void moveAnimationsFromNode(::engine2d::CCNode* fromNode, ::engine2d::CCNode* toNode);

  /// The id of the first sequence of that name; -1 when none.
  int getSequenceId(const char* pSequenceName);
  /// The first sequence of that id; null when none.
  CCBSequence* getSequence(int nSequenceId);
  /// The sequence that runs now; null when none.
  CCBSequence* getRunningSequence() { return mRunningSequence; }
  const char* getRunningSequenceName();

  void runAnimationsForSequenceNamed(const char* pName);
  void runAnimationsForSequenceNamedTweenDuration(const char* pName, float fTweenDuration);
  /// Starts the sequence on every animated node; a tween above 0 first moves
  /// every property from its current state to its start over that time. An
  /// id that names no sequence is logged and changes nothing.
  void runAnimationsForSequenceIdTweenDuration(int nSeqId, float fTweenDuration);

  /// Called when a function without arguments should run after each
  /// completed sequence (after the delegate); the target is retained.
  void setAnimationCompletedCallback(::engine2d::CCObject* target,
                                     ::engine2d::SEL_CallFunc callbackFunc);

  /// Run by the completion action of a sequence.
  void sequenceCompleted();

  void setAnimatedProperty(const char* pPropName, ::engine2d::CCNode* pNode,
                           ::engine2d::CCObject* pValue, float fTweenDuration);
  void setFirstFrame(::engine2d::CCNode* pNode, CCBSequenceProperty* pSeqProp,
                     float fTweenDuration);
  void runAction(::engine2d::CCNode* pNode, CCBSequenceProperty* pSeqProp, float fTweenDuration);
  ::engine2d::CCActionInterval* getAction(CCBKeyframe* pKeyframe0, CCBKeyframe* pKeyframe1,
                                          const char* pPropName, ::engine2d::CCNode* pNode);
  ::engine2d::CCActionInterval* getEaseAction(::engine2d::CCActionInterval* pAction,
                                              int nEasingType, float fEasingOpt);
  ::engine2d::CCObject* actionForCallbackChannel(CCBSequenceProperty* channel);
  ::engine2d::CCObject* actionForSoundChannel(CCBSequenceProperty* channel);

 private:
  int positionTypeOf(::engine2d::CCNode* pNode, const char* pPropName);
  void holdNode(::engine2d::CCNode* pNode);
  void dropNode(::engine2d::CCNode* pNode);

  ::engine2d::CCArray* mSequences = nullptr;
  ::engine2d::CCDictionary* mNodeSequences = nullptr;
  ::engine2d::CCDictionary* mBaseValues = nullptr;
  int mAutoPlaySequenceId = -1;
  ::engine2d::CCNode* mRootNode = nullptr;
  ::engine2d::CCSize mRootContainerSize;
  CCBAnimationManagerDelegate* mDelegate = nullptr;
  CCBSequence* mRunningSequence = nullptr;
  ::engine2d::CCArray* mDocumentOutletNames = nullptr;
  std::vector<::engine2d::CCNode*> mDocumentOutletNodes;
  std::vector<::engine2d::CCNode*> mHeldNodes;
  ::engine2d::CCArray* mDocumentCallbackNames = nullptr;
  std::vector<::engine2d::CCNode*> mDocumentCallbackNodes;
  ::engine2d::CCArray* mKeyframeCallbacks = nullptr;
  ::engine2d::CCDictionary* mKeyframeCallFuncs = nullptr;
  std::string mDocumentControllerName;
  std::string lastCompletedSequenceName;
  ::engine2d::SEL_CallFunc mAnimationCompleteCallbackFunc = nullptr;
  ::engine2d::CCObject* mTarget = nullptr;
  bool jsControlled = false;
  ::engine2d::CCObject* mOwner = nullptr;
};

NS_CC_EXT_END
