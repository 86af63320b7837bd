#pragma once
// One cell of the farm map: the map object occupying it, the walking animals
// on it, the land-expansion patch covering it and whether characters may
// walk on it. Owner and patch are weak: the objects that set them clear them.

#include "engine2d.h"

namespace TillKeep {

class TKIsoEntity;

class TKTile : public engine2d::CCObject {
 public:
  TKTile();
  ~TKTile() override;

  virtual int getgridX() const { return gridX; }
  virtual int getgridY() const { return gridY; }
  virtual int getmapgridX() const { return mapgridX; }
  virtual int getmapgridY() const { return mapgridY; }
  virtual bool getisExpaned() const { return isExpaned; }

  /// Sets the array column and row (and so the map cell) and the area flags.
  void setGrid(int column, int row);
  /// Stores the occupying object and recomputes the walkable flag.
  void setOwner(TKIsoEntity* owner);
  TKIsoEntity* getOwner() const { return owner; }
  /// With an owner: walkable only on a road; without: the walkable area.
  void updateProperties();
  bool getisWalkable() const { return isWalkable; }
  TKIsoEntity* getexpanedEntity() const { return expanedEntity; }
  /// Attaches (non-null) or detaches a land-expansion patch.
  void setexpanedEntity(TKIsoEntity* patch);
  /// Adds the animal unless it is already there.
  void addPet(TKIsoEntity* pet);
  /// Removes every entry of the animal.
  void deletePet(TKIsoEntity* pet);
  engine2d::CCArray* getPets() const { return pets; }
  /// Back to the state after setGrid: no owner, no patch, no animals.
  void dispose();

 private:
  int gridX = 0;
  int gridY = 0;
  int mapgridX = 0;
  int mapgridY = 0;
  TKIsoEntity* owner = nullptr;
  bool isWalkable = false;
  bool isExpaned = true;
  TKIsoEntity* expanedEntity = nullptr;
  engine2d::CCArray* pets = nullptr;
};

}  // namespace TillKeep
