/*
 * Gives each boxed type's visit a default that falls back to visitObject, and implements the
 * pretty printer that turns a value tree into indented text. A container visit writes its opening
 * tag at the current indent, raises the level, renders each child with a fresh CCPrettyPrinter at
 * that level and appends the child's text, then lowers the level and writes the closing tag.
 * Scalars append their value text directly; any other object appends its address.
 */
#include "cocoa/CCDataVisitor.h"

#include <cstdio>

#include "cocoa/CCArray.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"

namespace engine2d {

// Each default forwards to visitObject, so a subclass need only override the overloads it treats
// specially.
void CCDataVisitor::visit(const CCBool* p) { visitObject(p); }
void CCDataVisitor::visit(const CCInteger* p) { visitObject(p); }
void CCDataVisitor::visit(const CCFloat* p) { visitObject(p); }
void CCDataVisitor::visit(const CCDouble* p) { visitObject(p); }
void CCDataVisitor::visit(const CCString* p) { visitObject(p); }
void CCDataVisitor::visit(const CCArray* p) { visitObject(p); }
void CCDataVisitor::visit(const CCDictionary* p) { visitObject(p); }
void CCDataVisitor::visit(const CCSet* p) { visitObject(p); }

CCPrettyPrinter::CCPrettyPrinter(int indentLevel) { setIndentLevel(indentLevel); }

void CCPrettyPrinter::clear() { _result.clear(); }

std::string CCPrettyPrinter::getResult() { return _result; }

// A negative level yields an empty indent string but is kept as given, so later +1 and -1 steps
// still balance.
void CCPrettyPrinter::setIndentLevel(int indentLevel) {
  _indentLevel = indentLevel;
  _indentStr.assign(indentLevel > 0 ? static_cast<size_t>(indentLevel) : 0, '\t');
}

void CCPrettyPrinter::visitObject(const CCObject* p) {
  char buf[50];
  snprintf(buf, sizeof(buf), "%p", static_cast<const void*>(p));
  _result += buf;
}

void CCPrettyPrinter::visit(const CCBool* p) { _result += p->getValue() ? "true" : "false"; }

void CCPrettyPrinter::visit(const CCInteger* p) {
  char buf[50];
  snprintf(buf, sizeof(buf), "%d", p->getValue());
  _result += buf;
}

namespace {
// Appends `value` in "%f" form. Large values print all their integer digits,
// so the text is sized first.
void appendFixed(std::string& out, double value) {
  // This first call only measures: with a null buffer snprintf returns the length without the
  // terminator, e.g. 8 for 2.5 giving "2.500000". The string gets one extra byte for the
  // terminator, which resize then drops.
  const int n = snprintf(nullptr, 0, "%f", value);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  snprintf(&text[0], text.size(), "%f", value);
  text.resize(static_cast<size_t>(n));
  out += text;
}
}  // namespace

void CCPrettyPrinter::visit(const CCFloat* p) {
  appendFixed(_result, static_cast<double>(p->getValue()));
}

void CCPrettyPrinter::visit(const CCDouble* p) { appendFixed(_result, p->getValue()); }

void CCPrettyPrinter::visit(const CCString* p) { _result += p->getCString(); }

// Example: an array holding true and 7, printed at level 0, appends "\n<array>\n\t00: true\n\t01:
// 7\n</array>". A nested container starts on its own line because its visit begins with a newline.
void CCPrettyPrinter::visit(const CCArray* p) {
  _result += "\n";
  _result += _indentStr;
  _result += "<array>\n";

  setIndentLevel(_indentLevel + 1);
  CCObject* pObject = nullptr;
  int i = 0;
  char buf[50];
  CCARRAY_FOREACH(p, pObject) {
    if (i > 0) {
      _result += "\n";
    }
    snprintf(buf, sizeof(buf), "%02d: ", i);
    _result += _indentStr;
    _result += buf;
    // The child starts at the raised level, so containers nested inside indent one tab deeper.
    CCPrettyPrinter child(_indentLevel);
    pObject->acceptVisitor(child);
    _result += child.getResult();
    ++i;
  }
  setIndentLevel(_indentLevel - 1);

  _result += "\n";
  _result += _indentStr;
  _result += "</array>";
}

void CCPrettyPrinter::visit(const CCDictionary* p) {
  _result += "\n";
  _result += _indentStr;
  _result += "<dict>\n";

  setIndentLevel(_indentLevel + 1);
  CCDictElement* pElement = nullptr;
  bool bFirst = true;
  CCDICT_FOREACH(p, pElement) {
    if (!bFirst) {
      _result += "\n";
    }
    bFirst = false;
    _result += _indentStr;
    _result += pElement->getStrKey();
    _result += ": ";
    CCPrettyPrinter child(_indentLevel);
    pElement->getObject()->acceptVisitor(child);
    _result += child.getResult();
  }
  setIndentLevel(_indentLevel - 1);

  _result += "\n";
  _result += _indentStr;
  _result += "</dict>";
}

void CCPrettyPrinter::visit(const CCSet* p) {
  _result += "\n";
  _result += _indentStr;
  _result += "<set>\n";

  setIndentLevel(_indentLevel + 1);
  if (p) {
    int i = 0;
    for (CCSetIterator it = p->begin(); it != p->end(); ++it, ++i) {
      if (i > 0) {
        _result += "\n";
      }
      _result += _indentStr;
      CCPrettyPrinter child(_indentLevel);
      (*it)->acceptVisitor(child);
      _result += child.getResult();
    }
  }
  setIndentLevel(_indentLevel - 1);

  _result += "\n";
  _result += _indentStr;
  _result += "</set>\n";
}

}  // namespace engine2d
