#pragma once
// Shows the game's dialogs one at a time: one current popup and a queue of
// waiting ones. A new popup waits until the current one has closed (its
// close notification brings the next up); every dialog is scaled from the
// 1024 x 768 design size to the window, and modal ones open with a 0.2 s
// scale-and-fade effect. The manager holds a reference to every popup it
// queues or shows and lets go when the popup closes.

#include <deque>

#include "engine2d.h"

namespace TillKeep {

class TKPopup;

class TKPopupManager : public engine2d::CCNode {
 public:
  /// Made on first call (with the window size of that moment), never freed.
  static TKPopupManager* shared();

  /// Queues `popup` (at the back, or at the front without `pushBack`) and
  /// brings it up once the current one is gone; a null container means the
  /// popup container of the UI layer. `onClose` becomes its close callback
  /// when given. Showing the current popup again only tells it so
  /// (onShownAgain), and a popup already waiting keeps its one place. While
  /// the current popup is closing (its close callback runs) the popup is
  /// only queued. A popup whose layout shows nothing is dropped and the
  /// next one shown. (`modal` is not used: a popup's modality is its own.)
  void showPopup(TKPopup* popup, bool modal, engine2d::CCCallFuncO* onClose,
                 engine2d::CCNode* container, bool pushBack);
  /// Shows `popup` over the current one, which comes back after it.
  void pushAndShowPopup(TKPopup* popup, bool modal, engine2d::CCCallFuncO* onClose,
                        engine2d::CCNode* container);
  /// Close the current popup; the next queued one then comes up. Nothing
  /// while it is already closing.
  void closePopup();
  void closeAll();

  virtual float getPopupScale();
  virtual TKPopup* getCurrentPopup();

  /// Tag of the open effect's action.
  static constexpr int kOpenEffectTag = 1010;

 protected:
  /// Takes the window size of this moment.
  TKPopupManager();
  ~TKPopupManager() override;

  void addToQueue(TKPopup* popup, engine2d::CCCallFuncO* onClose, engine2d::CCNode* container,
                  bool pushBack);
  void showNext();
  TKPopup* popQueue();
  void showInternal(TKPopup* popup);
  void setNodeOpacity(engine2d::CCNode* node);
  void onPopupShow();
  void onClosePopupNotify(engine2d::CCObject* object);

 private:
  float m_popupScale = 1.0f;
  TKPopup* m_currentPopup = nullptr;
  engine2d::CCPoint m_showPosition;
  engine2d::CCPoint m_startPosition;
  std::deque<TKPopup*> m_queue;
};

}  // namespace TillKeep
