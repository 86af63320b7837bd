#pragma once
// A named piece of behaviour that a node can carry and that receives the
// node's per-frame update.

#include <string>

#include "cocoa/CCObject.h"
#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCNode;

class CCComponent : public CCObject {
 public:
  CCComponent();
  ~CCComponent() override;

  /// Called with the owner's per-frame update, while the component is held.
  void update(float delta) override;
  virtual bool init();
  /// The component was added to a node.
  virtual void onEnter();
  /// The component was removed from its node.
  virtual void onExit();

  static CCComponent* create();

  const char* getName() const { return m_strName.c_str(); }
  void setName(const char* pName) { m_strName = pName ? pName : ""; }

  /// The node that holds the component (not retained), or null.
  CCNode* getOwner() const { return m_pOwner; }
  void setOwner(CCNode* pOwner) { m_pOwner = pOwner; }

 protected:
  CCNode* m_pOwner;
  std::string m_strName;
};

NS_CC_END
