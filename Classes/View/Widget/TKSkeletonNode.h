#pragma once
// The base of the game's skeleton nodes: a map node that holds at most one
// skeleton child and a play-over flag.
//
// The pattern every skeleton node follows: store the arguments, turn the
// state into an animation name, reuse the skeleton (usually reset to the
// setup pose) or build it from "<file>.json" and "<file>.atlas" (nothing
// plays when either file is missing), apply the per-call settings, attach the
// listener, play on track 0, replace the completion callback.

#include <string>

#include "View/Iso/TKNode.h"
#include "View/Widget/TKSkeletonAnimation.h"

namespace TillKeep {

class TKSkeletonNode : public TKNode {
 public:
  TKSkeletonNode();
  /// Releases the skeleton (listener removed first).
  ~TKSkeletonNode() override;

  /// True; the skeleton comes with the first state.
  bool init() override;

  virtual bool getisPlayOver() const;
  virtual void setisPlayOver(bool playOver);

  bool isPlayOver = false;
  /// The skeleton child, or null; the node holds a reference of its own.
  TKSkeletonAnimation* skeleton = nullptr;

  /// The tag by which other views find a node's skeleton.
  static constexpr int kSkeletonTag = 110;

 protected:
  /// The usual factory: new node, init(), autoreleased; null when init fails.
  template <class T>
  static T* createNode() {
    T* node = new T();
    if (node->init()) {
      node->autorelease();
      return node;
    }
    delete node;
    return nullptr;
  }
  /// A new skeleton (reference count 1) of "<fileName>.json" and
  /// "<fileName>.atlas", or null when either file is missing or the pair does
  /// not read.
  static TKSkeletonAnimation* newSkeleton(const std::string& fileName, float scale = 1.0f);
  /// Adds a skeleton made by newSkeleton as the child at z-order 0 and keeps it.
  void adoptSkeleton(TKSkeletonAnimation* built, int tag);
  /// Reuses the skeleton (reset to the setup pose when asked) or builds and
  /// adopts one; false when there is none to play on.
  bool prepareSkeleton(const std::string& fileName, bool resetPose, int tag);
  /// Stops, removes and releases the skeleton.
  void dropSkeleton();
  /// Runs a stored callback, kept alive while it runs (it may replace itself).
  void runCallback(engine2d::CCCallFunc* callback);
};

}  // namespace TillKeep
