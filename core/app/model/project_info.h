// What the project says about itself: name, number, deadline, comment and the three contacts
// (contractor, building owner, engineer). Interface thread only.
#pragma once

#include <string>

#include "core/app/model/common_types.h"
#include "core/app/model/custom_parameter.h"
#include "persistence/basic_types.h"

namespace core {

// One contact of the project.
class TCustomInfo : public TCustomParameter {
 public:
  explicit TCustomInfo(TInfoTyp aInfoTyp = TInfoTyp::itNone) : FInfoTyp(aInfoTyp) {}

  TInfoTyp FInfoTyp;
  std::string FName;
  std::string FContact;
  std::string FAddress;
  std::string FPhone;
  std::string FFax;
  std::string FEMail;

  TInfoTyp InfoTyp() const { return FInfoTyp; }

  // Empties every text; the contractor's contact becomes the logged-on user's name.
  void Init() override;
  // Name, phone, fax, e-mail and address blank after trimming, and the contact blank or, for the
  // contractor, the logged-on user's name.
  bool IsEmpty() const;
  // Every field of a source of the same class; any other source changes nothing.
  void Assign(const TCustomParameter* aSource) override;

  DV_CLASS(TCustomInfo, TCustomParameter, "ParameterProjectInfo")
  static void DvDescribe(persistence::TClassBuilder<TCustomInfo>& c) {
    c.Field(DV_FIELD(FInfoTyp));
    c.Field(DV_FIELD(FName));
    c.Field(DV_FIELD(FContact));
    c.Field(DV_FIELD(FAddress));
    c.Field(DV_FIELD(FPhone));
    c.Field(DV_FIELD(FFax));
    c.Field(DV_FIELD(FEMail));
  }
};

class TProjectInfo : public TCustomParameter {
 public:
  std::string FName;
  std::string FNummer;
  persistence::TDate FDeadline;
  std::string FComment;
  TCustomInfo FFirma{TInfoTyp::itFirma};      // contractor
  TCustomInfo FBauherr{TInfoTyp::itBauherr};  // building owner
  TCustomInfo FPlaner{TInfoTyp::itPlaner};    // engineer

  TCustomInfo& Firma() { return FFirma; }
  TCustomInfo& Bauherr() { return FBauherr; }
  TCustomInfo& Planer() { return FPlaner; }

  // Empty texts, deadline today, the three contacts initialised.
  void Init() override;
  // The three contacts empty, name, number and comment blank after trimming, and the deadline today.
  bool IsEmpty() const;
  // Every field of a source of the same class (the contacts through their own Assign); any other source
  // changes nothing.
  void Assign(const TCustomParameter* aSource) override;

  DV_CLASS(TProjectInfo, TCustomParameter, "ParameterProjectInfo")
  static void DvDescribe(persistence::TClassBuilder<TProjectInfo>& c) {
    c.Field(DV_FIELD(FName));
    c.Field(DV_FIELD(FNummer));
    c.Field(DV_FIELD(FDeadline));
    c.Field(DV_FIELD(FComment));
    c.Field(DV_FIELD(FFirma));
    c.Field(DV_FIELD(FBauherr));
    c.Field(DV_FIELD(FPlaner));
  }
};

}  // namespace core
