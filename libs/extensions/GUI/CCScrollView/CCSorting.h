#pragma once
// An array kept in ascending order of its elements' object ids (the table
// view's cells in use, ordered by index).

#include "cocoa/CCArray.h"

NS_CC_EXT_BEGIN

/// Something with an object id to sort by.
class CCSortableObject {
 public:
  virtual ~CCSortableObject() {}
  virtual void setObjectID(unsigned int objectID) = 0;
  virtual unsigned int getObjectID() = 0;
};

/// A plain sortable object; a search key.
class CCSortedObject : public ::engine2d::CCObject, public CCSortableObject {
 public:
  CCSortedObject() : m_objectID(0) {}
  void setObjectID(unsigned int objectID) override { m_objectID = objectID; }
  unsigned int getObjectID() override { return m_objectID; }

 private:
  unsigned int m_objectID;
};

/// Elements must be CCObjects that are CCSortableObjects.
class CCArrayForObjectSorting : public ::engine2d::CCArray {
 public:
  CCArrayForObjectSorting() : CCArray() {}

  /// Where the object is or would go: the first element with its id, or the
  /// first whose id is above it (scanning from the front). -1 for null.
  unsigned int indexOfSortedObject(CCSortableObject* object);
  void insertSortedObject(CCSortableObject* object);
  /// Removes the element with the object's id, when there is one.
  void removeSortedObject(CCSortableObject* object);
  /// The element with that id, or null.
  CCSortableObject* objectWithObjectID(unsigned int tag);
};

NS_CC_EXT_END
