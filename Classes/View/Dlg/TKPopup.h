#pragma once
// The base of every dialog (and of the main HUD): a controller that owns one
// layout tree, its display object, built from its layout file on the first
// show and kept for later shows. The display object goes into a container
// of the UI layer under the popup's tag (inside a dimming backdrop when the
// popup is modal); the popup itself is a layer that the popup manager keeps
// as its child while it shows, so a modal popup swallows the touches meant
// for what lies below it. Opening and closing play sounds and are announced
// by notification; a language change drops the layout.
//
// A dialog sets its layout file, tag and flags in its constructor, binds its
// layout's members and callbacks by name, sets itself up once in
// initialize() (after the first load) and on every show in onActive().

#include <string>

#include "engine2d.h"
#include "extensions.h"

namespace TillKeep {

class TKPopup : public engine2d::CCLayer,
                public engine2d::extension::CCBSelectorResolver,
                public engine2d::extension::CCNodeLoaderListener,
                public engine2d::extension::CCBMemberVariableAssigner {
 public:
  TKPopup();
  ~TKPopup() override;

  /// Attaches the kept layout again, or loads it (then initialize()); then
  /// onActive(), the open sound and the open notification.
  virtual void showPopup();
  /// Takes the display object away (the backdrop of a modal popup fades
  /// out), plays the close sound and posts the close notifications. A close
  /// asked for while one is under way (from the close callback) does nothing.
  virtual void close();
  /// True from the start to the end of a close.
  bool isClosing() const { return m_closing; }
  /// Hides the display object of a non-modal popup.
  virtual void hidePopup();
  /// showPopup(), then places the display object at `point`.
  virtual void showAt(const engine2d::CCPoint& point);
  /// The display object.
  virtual engine2d::CCNode* getNode();
  /// The open effect has finished.
  virtual void onShowCompleted();
  /// The container the display object goes into; null keeps the current.
  virtual void setParentContainer(engine2d::CCNode* container);
  virtual engine2d::CCNode* getParentContainer();
  engine2d::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine2d::CCObject* target,
                                                           const char* name) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;

  /// Run once when a modal popup closes, then dropped; held until then.
  virtual engine2d::CCCallFuncO* getOnCloseCallback();
  virtual void setOnCloseCallback(engine2d::CCCallFuncO* callback);
  virtual std::string getCCBFileName();
  virtual void setCCBFileName(std::string fileName);
  virtual engine2d::CCNode* getDisplyObject();
  /// Stores the pointer only.
  virtual void setDisplyObject(engine2d::CCNode* node);
  virtual std::string getClassName();
  virtual void setClassName(std::string name);
  /// Tag and z-order of the display object (or its backdrop) in the container.
  virtual int getPopupTag();
  virtual void setPopupTag(int tag);
  virtual bool getCloseOnKeyBackPressed();
  virtual void setCloseOnKeyBackPressed(bool value);
  virtual bool getCCBLoaded();
  virtual void setCCBLoaded(bool value);
  virtual bool getOpenEffect();
  virtual void setOpenEffect(bool value);
  virtual bool getAllowCleanOnClose();
  virtual void setAllowCleanOnClose(bool value);
  virtual bool getCellOpacity();
  virtual void setCellOpacity(bool value);

  void onNodeLoaded(engine2d::CCNode* node, engine2d::extension::CCNodeLoader* loader) override;
  /// The layout was dropped (language change).
  virtual void dispose();
  /// Once a second / every frame, for popups in the game controller's queues.
  virtual void onGameTick();
  virtual void onEnterFrame();
  /// Every show, after the layout exists.
  virtual void onActive();
  /// Shown again while already on screen (the popup manager's current
  /// popup): a dialog whose texts may have changed draws them again.
  virtual void onShownAgain();
  /// The start of every close.
  virtual void onClose();
  /// Drops the layout: the next show loads it again.
  virtual void onReloadCCB();
  virtual void onCCBReloadNotified(engine2d::CCObject* object);
  /// Once per layout load.
  virtual void initialize() = 0;
  /// After a modal close on a small screen: frees the layout, then
  /// purgePopup() and the unused textures.
  virtual void cleanAll();
  /// Gives up the dialog's singleton.
  virtual void purgePopup() = 0;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override = 0;

  void setScale(float scale) override;
  void setScaleX(float scale) override;
  void setScaleY(float scale) override;
  void setPosition(const engine2d::CCPoint& position) override;
  void setPosition(float x, float y) override;
  void onEnter() override;
  void onExit() override;
  void registerWithTouchDispatcher() override;
  /// Claims every touch.
  bool ccTouchBegan(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;
  void ccTouchEnded(engine2d::CCTouch* touch, engine2d::CCEvent* event) override;

  /// Loads the layout into the parent container (nothing without one).
  void readCcbiFile();
  /// Removes the display object (or its backdrop) from the container.
  void removeFromContainer();
  /// CCBLoadFile(file, container, owner, tag, tag, modal, 0).
  engine2d::CCNode* loadCCBFile(const char* file, engine2d::CCNode* container,
                                engine2d::CCObject* owner, int tag, bool modal);
  /// Builds the layout without showing it; the next show attaches it.
  void preload();
  /// The scale every display object gets when shown.
  static void setPopupScale(float scale);
  static float getPopupScale();

  bool isModal() const { return m_bModal; }
  void setModal(bool modal) { m_bModal = modal; }
  int getMaskType() const { return m_nMaskType; }
  void setMaskType(int type) { m_nMaskType = type; }

 protected:
  bool m_bModal = true;
  int m_nMaskType = 0;
  engine2d::CCNode* m_pParentContainer = nullptr;  // retained
  static float m_sPopupScale;

 private:
  /// Takes `root` (with the caller's reference) as the display object.
  void keepDisplayObject(engine2d::CCNode* root);
  /// Releases the display object this popup loaded and forgets it.
  void dropDisplayObject();
  void attachDisplayObject();

  engine2d::CCCallFuncO* m_onCloseCallback = nullptr;
  std::string m_ccbFileName;
  engine2d::CCNode* m_displyObject = nullptr;
  /// The root this popup holds a reference to (its own load).
  engine2d::CCNode* m_ownedRoot = nullptr;
  std::string m_className = "TKPopup";
  int m_popupTag = 0;
  bool m_closeOnKeyBackPressed = true;
  bool m_ccbLoaded = false;
  bool m_openEffect = true;
  bool m_allowCleanOnClose = true;
  bool m_cellOpacity = true;
  bool m_closing = false;
};

}  // namespace TillKeep
