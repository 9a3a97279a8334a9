/*
 * Turns a parameter object into compact JSON text and back through the persistence library's
 * description of its fields. GetJSON and SetJSON share one set of instance options, so the text
 * one writes has the form the other expects.
 */
#include "core/app/model/custom_parameter.h"

#include "persistence/xpersistence_utils.h"

namespace core {

namespace {

namespace xp = persistence::xPersistence;

constexpr xp::TPersistInstanceOptions kInstanceOptions = xp::TPersistInstanceOptions::Create(
    xp::TPersistInstanceData::pidFields, xp::TPersistInstanceNested::pinIncludedNestedInstances,
    xp::TPersistInstanceCreate::picCreateIfNil, xp::TPersistInstanceTypeName::pitSaveTypeInObjectList);

}  // namespace

std::string TCustomParameter::GetJSON() const {
  return xp::TPersistUtils::Object_ToJson(
      persistence::InstanceOf(*this), kInstanceOptions,
      xp::TPersistSaveOptions::Create(xp::TPersistSaveCompressed::pscUncompressed,
                                      xp::TPersistSaveOutput::psoCompact));
}

void TCustomParameter::SetJSON(const std::string& aValue) {
  // The load reports failure by its result, and the reason is fetched from LastLoadError at once
  // to go into the exception.
  if (!xp::TPersistUtils::Object_LoadFromJson(aValue, persistence::InstanceOf(*this), kInstanceOptions))
    throw xp::EJsonPersistError("TCustomParameter.SetJSON: " + xp::TPersistUtils::LastLoadError());
}

void TCustomParameter::Assign(const TCustomParameter*) {}

}  // namespace core
