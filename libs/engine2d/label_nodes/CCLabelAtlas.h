#pragma once
// A label whose characters are fixed-size cells of a character-map texture:
// each byte of the string picks the cell (byte - map start character),
// counted left to right, top to bottom.

#include <string>

#include "base_nodes/CCAtlasNode.h"

NS_CC_BEGIN

class CCLabelAtlas : public CCAtlasNode, public CCLabelProtocol {
 public:
  CCLabelAtlas();
  ~CCLabelAtlas() override;

  static CCLabelAtlas* create(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                              unsigned int itemHeight, unsigned int startCharMap);

  bool initWithString(const char* string, CCTexture2D* texture, unsigned int itemWidth,
                      unsigned int itemHeight, unsigned int startCharMap);

  void setString(const char* label) override;
  const char* getString() override;

  void updateAtlasValues() override;

 protected:
  std::string m_sString;
  unsigned int m_uMapStartChar;
};

NS_CC_END
