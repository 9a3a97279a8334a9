// Root of every object the anchor database yields: it carries the row id (-1 until a reader sets
// it) and the virtual Assign that copies an object's state onto another of the same kind.
// Catalogue objects have identity (lists refer to them by address), so they are not copyable.
#pragma once

#include <cstdint>

namespace catalogue {

class TDBObject {
public:
  TDBObject() = default;
  TDBObject(const TDBObject&) = delete;
  TDBObject& operator=(const TDBObject&) = delete;
  virtual ~TDBObject() = default;

  // Copies ID. Every subclass first calls the inherited Assign and then copies its own fields
  // only when the source is of its own class (or a descendant); otherwise it keeps its values.
  virtual void Assign(const TDBObject& source) { FID = source.FID; }

  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t value) { FID = value; }

protected:
  std::int32_t FID = -1;
};

}  // namespace catalogue
