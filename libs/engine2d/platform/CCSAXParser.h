#pragma once
// Event-style XML reading: the document is parsed and then walked in document
// order, reporting elements and text to a delegator.

#include <tinyxml2.h>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class CCSAXParser;

/// Receives the events of a CCSAXParser. The first argument of each call is
/// the reporting parser. Names, attribute texts and text are valid only during
/// the call.
class CCSAXDelegator {
 public:
  virtual ~CCSAXDelegator() = default;
  /// `atts` lists name, value, name, value, ... in document order and ends
  /// with a null pointer.
  virtual void startElement(void* ctx, const char* name, const char** atts) = 0;
  virtual void endElement(void* ctx, const char* name) = 0;
  /// `len` is the length of the text in bytes (entities already replaced).
  virtual void textHandler(void* ctx, const char* s, int len) = 0;
};

class CCSAXParser {
 public:
  CCSAXParser();
  ~CCSAXParser();

  /// Parses `uDataLength` bytes and reports the document to the delegator.
  /// False when the bytes are not a well-formed document; events already
  /// reported stay reported.
  bool parse(const char* pXMLData, unsigned int uDataLength);
  /// Reads the file through the file utilities and parses it. False for a
  /// missing, empty or malformed file.
  bool parse(const char* pszFile);

  void setDelegator(CCSAXDelegator* pDelegator);
  CCSAXDelegator* getDelegator() const { return m_pDelegator; }

 private:
  CCSAXDelegator* m_pDelegator;
};

/// The document walker through which a parse reports to its parser's
/// delegator.
class XmlSaxHander : public tinyxml2::XMLVisitor {
 public:
  explicit XmlSaxHander(CCSAXParser* parser) : m_pParser(parser) {}
  ~XmlSaxHander() override = default;

  bool VisitEnter(const tinyxml2::XMLElement& element,
                  const tinyxml2::XMLAttribute* firstAttribute) override;
  bool VisitExit(const tinyxml2::XMLElement& element) override;
  bool Visit(const tinyxml2::XMLText& text) override;
  bool Visit(const tinyxml2::XMLUnknown& unknown) override;

 private:
  CCSAXParser* m_pParser;
};

NS_CC_END
