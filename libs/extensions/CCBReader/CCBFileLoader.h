#pragma once
// The container of a nested layout file: a plain node holding the nested
// file's root until the reader puts that root in the container's place.

#include "CCBReader/CCNodeLoader.h"
#include "base_nodes/CCNode.h"
#include "platform/CCPlatformMacros.h"

NS_CC_EXT_BEGIN

class CCBFile : public ::engine2d::CCNode {
 public:
  CCBFile() = default;
  /// Releases a file node still held (only a failed read leaves one).
  ~CCBFile() override;
  CCBFile(const CCBFile&) = delete;
  CCBFile& operator=(const CCBFile&) = delete;

  /// A new autoreleased container without a file node.
  static CCBFile* create();

  ::engine2d::CCNode* getCCBFileNode() { return mCCBFileNode; }
  /// Retains the new node, releases the previous one.
  void setCCBFileNode(::engine2d::CCNode* pNode);

 private:
  ::engine2d::CCNode* mCCBFileNode = nullptr;
};

/// Loader of "CCBFile": its property "ccbFile" names the nested file.
class CCBFileLoader : public CCNodeLoader {
 public:
  static CCBFileLoader* loader();

 protected:
  ::engine2d::CCNode* createCCNode(::engine2d::CCNode* pParent, CCBReader* pCCBReader) override;
  void onHandlePropTypeCCBFile(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                               const char* pPropertyName, ::engine2d::CCNode* pCCBFileNode,
                               CCBReader* pCCBReader) override;
};

NS_CC_EXT_END
