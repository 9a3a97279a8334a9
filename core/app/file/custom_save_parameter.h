// The transfer records of the project file and their header: every record derives from
// TCustomParameter_IO; the root record of a file version derives from TCustomSaveParameter, which checks
// the header ("FSoftwareGUID", "FSoftware", "FVersion") and hands a file of an older version to the
// record family of that version. Interface thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/app/model/common_types.h"
#include "core/app/model/custom_parameter.h"
#include "persistence/basic_types.h"
#include "persistence/xpersistence_persist.h"

namespace core {

DV_ENUM(TSoftwareType, "CustomSaveParameter", stNone, stDovetta)

// The base of the transfer records; they have no defaults beyond their constructors.
class TCustomParameter_IO : public TCustomParameter {
 public:
  void Init() override {}

  DV_CLASS(TCustomParameter_IO, TCustomParameter, "CustomSaveParameter")
  static void DvDescribe(persistence::TClassBuilder<TCustomParameter_IO>&) {}
};

// The GUID every project file of the program carries.
inline constexpr persistence::TGUID kSoftwareGUID{
    0x7A540C75, 0x8F9D, 0x4492, {0xB2, 0x0F, 0xF5, 0xC3, 0x39, 0xED, 0x60, 0x47}};

class TCustomSaveParameter : public TCustomParameter_IO {
 public:
  // The program's GUID and software type; each record class sets its own version in its constructor.
  TCustomSaveParameter();

  persistence::TGUID FSoftwareGUID;
  TSoftwareType FSoftware = TSoftwareType::stNone;
  std::uint32_t FVersion = 0;

  std::uint32_t Version() const { return FVersion; }

  // Checks the header of a parsed file and loads it: lpError_InvalidFile for a foreign GUID or software
  // type, lpError_TooNew for a version above the record's, the record's fields for its own version (absent
  // keys keep the constructor's values), LoadOlderVersion for a lower one. Value errors the persistence
  // raises (a malformed GUID text) pass to the caller.
  TLoadProjectStatus LoadFromJSON(const persistence::xPersistence::TJSONObject& aObject);
  // Why the last LoadFromJSON refused the header itself (an "FVersion" that is no version number), in
  // English; empty otherwise.
  const std::string& HeaderProblem() const { return FHeaderProblem; }

  // What the last load of the record's own version passed over: members whose value cannot be read,
  // members the record has and the file lacks, and members the file has and the record does not know,
  // each with its key path from the root object. The lenient loading leaves such a field as the
  // constructor set it (or at zero); the caller decides whether that is acceptable.
  const std::vector<persistence::xPersistence::TJsonPersist::TLoadIssue>& LoadIssues() const {
    return FLoadIssues;
  }

  // A file of a lower version than the record's.
  virtual TLoadProjectStatus LoadOlderVersion(const persistence::xPersistence::TJSONObject& aObject) = 0;

  DV_CLASS(TCustomSaveParameter, TCustomParameter_IO, "CustomSaveParameter")
  static void DvDescribe(persistence::TClassBuilder<TCustomSaveParameter>& c) {
    c.Field(DV_FIELD(FSoftwareGUID));
    c.Field(DV_FIELD(FSoftware));
    c.Field(DV_FIELD(FVersion));
    c.Omit(DV_FIELD(FLoadIssues));
    c.Omit(DV_FIELD(FHeaderProblem));
  }

 protected:
  virtual void SetVersion() = 0;
  // Loads every field of the record from the object, creating missing nested records.
  void LoadFields(const persistence::xPersistence::TJSONObject& aObject);

 private:
  std::vector<persistence::xPersistence::TJsonPersist::TLoadIssue> FLoadIssues;
  std::string FHeaderProblem;
};

// Version 0: the header alone. No older version exists, so an older file is invalid.
class TSaveParameter_V0 : public TCustomSaveParameter {
 public:
  TSaveParameter_V0() { TSaveParameter_V0::SetVersion(); }

  TLoadProjectStatus LoadOlderVersion(const persistence::xPersistence::TJSONObject&) override {
    return TLoadProjectStatus::lpError_InvalidFile;
  }

  DV_CLASS(TSaveParameter_V0, TCustomSaveParameter, "SaveParameter_V0")
  static void DvDescribe(persistence::TClassBuilder<TSaveParameter_V0>&) {}

 protected:
  void SetVersion() override { FVersion = 0; }
};

}  // namespace core
