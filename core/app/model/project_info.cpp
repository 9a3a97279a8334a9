/*
 * Resets, compares and copies the project description and its three contacts. The project does its
 * own texts and deadline and hands the rest to the same method of each contact. Emptiness means
 * still looking as Init left it, so it depends on today's date and the logged-on user.
 */
#include "core/app/model/project_info.h"

#include <algorithm>
#include <string_view>
#include <typeinfo>

#include "core/app/model/local_system.h"

namespace core {

namespace {

// Blank after trimming: nothing but spaces and control characters.
bool IsBlank(std::string_view aText) {
  // The cast keeps bytes from 0x80 up, such as those of UTF-8 umlauts, from turning negative and
  // passing as blank. An empty text is blank too.
  return std::all_of(aText.begin(), aText.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

}  // namespace

void TCustomInfo::Init() {
  FName.clear();
  // FInfoTyp is read but not reset, so a contact keeps its role through Init.
  FContact = FInfoTyp == TInfoTyp::itFirma ? LoggedOnUserName() : std::string();
  FAddress.clear();
  FPhone.clear();
  FFax.clear();
  FEMail.clear();
}

bool TCustomInfo::IsEmpty() const {
  const bool contactEmpty =
      IsBlank(FContact) || (FInfoTyp == TInfoTyp::itFirma && FContact == LoggedOnUserName());
  return contactEmpty && IsBlank(FName) && IsBlank(FPhone) && IsBlank(FFax) && IsBlank(FEMail) &&
         IsBlank(FAddress);
}

void TCustomInfo::Assign(const TCustomParameter* aSource) {
  const auto* source = dynamic_cast<const TCustomInfo*>(aSource);
  // A null source fails the cast and ends here; the typeid test also turns away derived classes,
  // which the cast lets through.
  if (!source || typeid(*source) != typeid(*this) || source == this) return;
  FInfoTyp = source->FInfoTyp;
  FName = source->FName;
  FContact = source->FContact;
  FAddress = source->FAddress;
  FPhone = source->FPhone;
  FFax = source->FFax;
  FEMail = source->FEMail;
}

void TProjectInfo::Init() {
  FName.clear();
  FNummer.clear();
  FDeadline = Today();
  FComment.clear();
  FFirma.Init();
  FBauherr.Init();
  FPlaner.Init();
}

bool TProjectInfo::IsEmpty() const {
  // The deadline is compared with the day of the call, not the day Init ran.
  return FFirma.IsEmpty() && FBauherr.IsEmpty() && FPlaner.IsEmpty() && IsBlank(FName) && IsBlank(FNummer) &&
         IsBlank(FComment) && FDeadline == Today();
}

void TProjectInfo::Assign(const TCustomParameter* aSource) {
  const auto* source = dynamic_cast<const TProjectInfo*>(aSource);
  if (!source || typeid(*source) != typeid(*this) || source == this) return;
  FName = source->FName;
  FNummer = source->FNummer;
  FDeadline = source->FDeadline;
  FComment = source->FComment;
  // This copies the contact's FInfoTyp along with its texts.
  FFirma.Assign(&source->FFirma);
  FBauherr.Assign(&source->FBauherr);
  FPlaner.Assign(&source->FPlaner);
}

}  // namespace core
