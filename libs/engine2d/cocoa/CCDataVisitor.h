/*
 * Declares the visitor interface that boxed values call back into, with one overload per boxed
 * type plus a catch-all, and the pretty printer that implements it by building up text.
 */
#pragma once
// Double dispatch over engine values, and a visitor that renders a value tree
// as indented text.

#include <string>

#include "platform/CCPlatformMacros.h"

namespace engine2d {

class CCObject;
class CCBool;
class CCInteger;
class CCFloat;
class CCDouble;
class CCString;
class CCArray;
class CCDictionary;
class CCSet;

class CCDataVisitor {
 public:
  virtual ~CCDataVisitor() {}

  /// Any object without a more specific overload.
  virtual void visitObject(const CCObject* p) = 0;

  virtual void visit(const CCBool* p);
  virtual void visit(const CCInteger* p);
  virtual void visit(const CCFloat* p);
  virtual void visit(const CCDouble* p);
  virtual void visit(const CCString* p);
  virtual void visit(const CCArray* p);
  virtual void visit(const CCDictionary* p);
  virtual void visit(const CCSet* p);
};

class CCPrettyPrinter : public CCDataVisitor {
 public:
  // The starting level sets the indent used for this printer's tags and for its children.
  explicit CCPrettyPrinter(int indentLevel = 0);

  virtual void clear();
  virtual std::string getResult();

  void visitObject(const CCObject* p) override;
  void visit(const CCBool* p) override;
  void visit(const CCInteger* p) override;
  void visit(const CCFloat* p) override;
  void visit(const CCDouble* p) override;
  void visit(const CCString* p) override;
  void visit(const CCArray* p) override;
  void visit(const CCDictionary* p) override;
  void visit(const CCSet* p) override;

 private:
  void setIndentLevel(int indentLevel);

  // Current nesting depth. _indentStr holds that many tabs, and _result holds the text built so
  // far, which clear empties and getResult returns as a copy.
  int _indentLevel;
  std::string _indentStr;
  std::string _result;
};

}  // namespace engine2d
