#pragma once
// One row of the language list: up to three languages, each an icon button,
// its name and a mark when it is the language in use. The instance that
// shared() returns is never shown; it holds the rows and codes of the list.

#include <string>
#include <vector>

#include "View/Dlg/TableViewExt/TKCellBase.h"

namespace TillKeep {

class TKLanguageCell : public TKCellBase {
 public:
  static TKLanguageCell* create();
  /// The holder of the list's data.
  static TKLanguageCell* shared();

  ~TKLanguageCell() override;
  bool init() override;
  bool onAssignCCBMemberVariable(engine2d::CCObject* target, const char* memberName,
                                 engine2d::CCNode* node) override;
  engine2d::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(
      engine2d::CCObject* target, const char* name) override;
  void drawCell(int row) override;
  void onCellHighlight(int index) override;
  void update(int row);
  void onLanguageIconClick(engine2d::CCObject* sender, unsigned int controlEvent);

  /// Rows: CCArray of CCDictionary (code → display name, in table order).
  engine2d::CCArray* getRows() const { return m_rows; }
  void setRows(engine2d::CCArray* rows);
  /// The codes of all rows in order; a button's tag indexes it.
  const std::vector<std::string>& getCodes() const { return m_codes; }
  void setCodes(const std::vector<std::string>& codes) { m_codes = codes; }

  engine2d::extension::CCControlButton* getButton(int k) const { return m_buttons[k]; }
  engine2d::CCLabelTTF* getLabel(int k) const { return m_labels[k]; }
  engine2d::CCSprite* getMark(int k) const { return m_marks[k]; }

 private:
  engine2d::CCArray* m_rows = nullptr;
  std::vector<std::string> m_codes;
  engine2d::extension::CCControlButton* m_buttons[3] = {nullptr, nullptr, nullptr};
  engine2d::CCLabelTTF* m_labels[3] = {nullptr, nullptr, nullptr};
  engine2d::CCSprite* m_marks[3] = {nullptr, nullptr, nullptr};
};

}  // namespace TillKeep
