/*
 * Implements the event parser on top of tinyxml2's document model. parse builds the whole
 * document, then an XmlSaxHander visits it in document order and forwards each element start,
 * element end and text node to the parser's delegator. The delegator is read again at every event,
 * so a null delegator drops events and a change made during the walk applies from the next event.
 */
#include "platform/CCSAXParser.h"

#include <cstring>
#include <vector>

#include "platform/CCFileUtils.h"

NS_CC_BEGIN

CCSAXParser::CCSAXParser() : m_pDelegator(nullptr) {}

CCSAXParser::~CCSAXParser() = default;

void CCSAXParser::setDelegator(CCSAXDelegator* pDelegator) { m_pDelegator = pDelegator; }

bool CCSAXParser::parse(const char* pXMLData, unsigned int uDataLength) {
  if (pXMLData == nullptr || uDataLength == 0) {
    return false;
  }
  tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
  bool wellFormed = doc.Parse(pXMLData, uDataLength) == tinyxml2::XML_SUCCESS;
  // Walk whatever the parse kept; a document with an error reports failure
  // even though the walk itself always completes.
  XmlSaxHander handler(this);
  doc.Accept(&handler);
  return wellFormed;
}

bool CCSAXParser::parse(const char* pszFile) {
  if (pszFile == nullptr) {
    return false;
  }
  unsigned long size = 0;
  unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pszFile, "rt", &size);
  bool ok = false;
  // Files larger than an unsigned int can count are refused rather than parsed with a truncated
  // length; the buffer is freed on every path.
  if (data != nullptr && size > 0 && size <= 0xFFFFFFFFul) {
    ok = parse(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
  }
  delete[] data;
  return ok;
}

bool XmlSaxHander::VisitEnter(const tinyxml2::XMLElement& element,
                              const tinyxml2::XMLAttribute* firstAttribute) {
  CCSAXDelegator* delegator = m_pParser->getDelegator();
  if (delegator == nullptr) {
    return true;
  }
  // Name and value pointers belong to the document, which outlives the call. The vector is rebuilt
  // for each element and ends with the null that the delegator contract requires.
  std::vector<const char*> attributes;
  for (const tinyxml2::XMLAttribute* a = firstAttribute; a != nullptr; a = a->Next()) {
    attributes.push_back(a->Name());
    attributes.push_back(a->Value());
  }
  attributes.push_back(nullptr);
  delegator->startElement(m_pParser, element.Value(), attributes.data());
  // Returning true lets the walk go on into the element's children.
  return true;
}

bool XmlSaxHander::VisitExit(const tinyxml2::XMLElement& element) {
  if (CCSAXDelegator* delegator = m_pParser->getDelegator()) {
    delegator->endElement(m_pParser, element.Value());
  }
  return true;
}

bool XmlSaxHander::Visit(const tinyxml2::XMLText& text) {
  if (CCSAXDelegator* delegator = m_pParser->getDelegator()) {
    const char* value = text.Value();
    // The length comes from strlen after entity replacement, so it counts bytes.
    delegator->textHandler(m_pParser, value, static_cast<int>(std::strlen(value)));
  }
  return true;
}

// Unknown nodes, such as a DOCTYPE, are passed over without an event.
bool XmlSaxHander::Visit(const tinyxml2::XMLUnknown& /*unknown*/) { return true; }

NS_CC_END
