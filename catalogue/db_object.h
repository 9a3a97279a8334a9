// Root of every object the anchor database yields: it carries the row id (-1 until a reader sets
// it) and the virtual Assign that copies an object's state onto another of the same kind.
// Catalogue objects have identity (lists refer to them by address), so they are not copyable.
// An object made by a load (TLoadGeneration::Make) belongs to that load and knows it; objects
// made any other way (tests, copies a list owns) have no load.
#pragma once

#include <cstdint>
#include <memory>

namespace catalogue {

class TLoadGeneration;

class TDBObject {
 public:
  TDBObject() = default;
  TDBObject(const TDBObject&) = delete;
  TDBObject& operator=(const TDBObject&) = delete;
  virtual ~TDBObject() = default;

  // Copies ID. Every subclass first calls the inherited Assign and then copies its own fields
  // only when the source is of its own class (or a descendant); otherwise it keeps its values.
  // The load an object belongs to is never copied.
  virtual void Assign(const TDBObject& source) { FID = source.FID; }

  std::int32_t ID() const { return FID; }
  void SetID(std::int32_t value) { FID = value; }

  // A shared owner of the load this object belongs to; nullptr when no load made it (or, which
  // cannot happen while the object is alive, when its load is gone).
  std::shared_ptr<const TLoadGeneration> Generation() const { return FGeneration.lock(); }

 protected:
  std::int32_t FID = -1;

 private:
  friend class TLoadGeneration;
  std::weak_ptr<const TLoadGeneration> FGeneration;
};

}  // namespace catalogue
