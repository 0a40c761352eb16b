#pragma once
// A polyline through indexed positions, drawn with a material, its width going from the start
// width at the first position to the end width at the last. Positions are in world units, or,
// with UseWorldSpace off, in the local space of the strip's object: then the strip moves and
// scales with its object and the object's parents (a line drawn on a board follows the board
// wherever a new layout puts it), its widths scaled as the object is across.
#include <vector>

#include "platform/component.h"
#include "platform/material.h"
#include "platform/math_types.h"

namespace Platform {

class LineStrip : public Component {
 public:
  const MaterialPtr& GetMaterial() const { return _material; }
  void SetMaterial(MaterialPtr m) { _material = std::move(m); }
  float StartWidth() const { return _startWidth; }
  void SetStartWidth(float w) { _startWidth = w; }
  float EndWidth() const { return _endWidth; }
  void SetEndWidth(float w) { _endWidth = w; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  bool UseWorldSpace() const { return _useWorldSpace; }
  void SetUseWorldSpace(bool world) { _useWorldSpace = world; }

  int PositionCount() const { return static_cast<int>(_positions.size()); }
  // Grows with positions at the origin or drops the last ones; a negative count raises
  // std::out_of_range.
  void SetPositionCount(int count);
  // Index outside 0..PositionCount()-1 raises std::out_of_range naming "index".
  Vector3 GetPosition(int index) const;
  void SetPosition(int index, Vector3 position);
  const std::vector<Vector3>& Positions() const { return _positions; }
  // Where position `index` is in the world now (the same as GetPosition in world space).
  Vector3 WorldPosition(int index) const;
  // The factor the widths are drawn with: 1 in world space, else the object's scale across.
  float WidthScale() const;

 private:
  MaterialPtr _material;
  float _startWidth = 0.1f;
  float _endWidth = 0.1f;
  int _sortingOrder = 0;
  bool _useWorldSpace = true;
  std::vector<Vector3> _positions;
};

}  // namespace Platform
