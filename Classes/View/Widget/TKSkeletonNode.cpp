/*
 * Gives skeleton nodes their shared plumbing. newSkeleton checks both files and builds a skeleton
 * holding one reference. adoptSkeleton adds it as a child and stores it, so the node keeps that
 * creation reference beside the child one. dropSkeleton and the destructor each give back the
 * node's own reference. Subclasses reach these through prepareSkeleton or directly from their
 * setState.
 */
#include "View/Widget/TKSkeletonNode.h"

using namespace engine2d;

namespace TillKeep {

TKSkeletonNode::TKSkeletonNode() {}

TKSkeletonNode::~TKSkeletonNode() {
  if (skeleton != nullptr) {
    // Cleared before the release so that a skeleton still held elsewhere no longer calls into this
    // node.
    skeleton->setAnimationListener(nullptr, nullptr);
    skeleton->release();
    skeleton = nullptr;
  }
}

bool TKSkeletonNode::init() { return true; }

bool TKSkeletonNode::getisPlayOver() const { return isPlayOver; }

void TKSkeletonNode::setisPlayOver(bool playOver) { isPlayOver = playOver; }

TKSkeletonAnimation* TKSkeletonNode::newSkeleton(const std::string& fileName, float scale) {
  const std::string dataFile = fileName + ".json";
  const std::string atlasFile = fileName + ".atlas";
  CCFileUtils* files = CCFileUtils::sharedFileUtils();
  if (!files->isFileExist(files->fullPathForFilename(dataFile.c_str()))) return nullptr;
  if (!files->isFileExist(files->fullPathForFilename(atlasFile.c_str()))) return nullptr;
  TKSkeletonAnimation* built = new TKSkeletonAnimation(dataFile.c_str(), atlasFile.c_str(), scale);
  if (built->skeleton == nullptr) {
    // Files that exist but do not read: no skeleton rather than an empty one
    // whose sizes and bones would be read later.
    built->release();
    return nullptr;
  }
  return built;
}

void TKSkeletonNode::adoptSkeleton(TKSkeletonAnimation* built, int tag) {
  skeleton = built;
  addChild(built, 0, tag);
}

bool TKSkeletonNode::prepareSkeleton(const std::string& fileName, bool resetPose, int tag) {
  if (skeleton != nullptr) {
    if (resetPose) skeleton->setToSetupPose();
    return true;
  }
  TKSkeletonAnimation* built = newSkeleton(fileName);
  if (built == nullptr) return false;
  adoptSkeleton(built, tag);
  return true;
}

void TKSkeletonNode::dropSkeleton() {
  if (skeleton == nullptr) return;
  TKSkeletonAnimation* old = skeleton;
  // Cleared before the calls below so the node never points at a skeleton being taken down.
  skeleton = nullptr;
  old->setAnimationListener(nullptr, nullptr);
  old->stopAllActions();
  old->removeFromParentAndCleanup(true);
  // Gives back the creation reference; removeFromParentAndCleanup gave back the child one.
  old->release();
}

void TKSkeletonNode::runCallback(CCCallFunc* callback) {
  if (callback == nullptr) return;
  callback->retain();
  callback->execute();
  callback->release();
}

}  // namespace TillKeep
