/*
 * Makes the containers for nested layout files. When the "ccbFile" property is read, the loaded
 * nested root is stored in its container. The container retains that root until readNodeGraph
 * moves the root into the container's place and clears the slot.
 */
#include "CCBReader/CCBFileLoader.h"

#include <cstring>

NS_CC_EXT_BEGIN

CCBFile* CCBFile::create() {
  // The caller gets an autoreleased container with no file node, so it must be retained before the
  // current autorelease pool drains.
  CCBFile* ret = new CCBFile();
  ret->autorelease();
  return ret;
}

CCBFile::~CCBFile() { CC_SAFE_RELEASE(mCCBFileNode); }

void CCBFile::setCCBFileNode(::engine2d::CCNode* pNode) {
  // Retaining before releasing keeps a node alive when the same node is set again.
  CC_SAFE_RETAIN(pNode);
  CC_SAFE_RELEASE(mCCBFileNode);
  mCCBFileNode = pNode;
}

CCBFileLoader* CCBFileLoader::loader() {
  CCBFileLoader* ret = new CCBFileLoader();
  ret->autorelease();
  return ret;
}

::engine2d::CCNode* CCBFileLoader::createCCNode(::engine2d::CCNode* pParent,
                                                CCBReader* pCCBReader) {
  CC_UNUSED_PARAM(pParent);
  CC_UNUSED_PARAM(pCCBReader);
  return CCBFile::create();
}

void CCBFileLoader::onHandlePropTypeCCBFile(::engine2d::CCNode* pNode, ::engine2d::CCNode* pParent,
                                            const char* pPropertyName,
                                            ::engine2d::CCNode* pCCBFileNode,
                                            CCBReader* pCCBReader) {
  // Nodes that are not containers, and any property other than "ccbFile", go to the base loader.
  auto* container = dynamic_cast<CCBFile*>(pNode);
  if (container != nullptr && std::strcmp(pPropertyName, "ccbFile") == 0) {
    container->setCCBFileNode(pCCBFileNode);
  } else {
    CCNodeLoader::onHandlePropTypeCCBFile(pNode, pParent, pPropertyName, pCCBFileNode, pCCBReader);
  }
}

NS_CC_EXT_END
