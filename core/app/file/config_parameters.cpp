#include "core/app/file/config_parameters.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "persistence/xpersistence_options.h"
#include "persistence/xpersistence_utils.h"
#include "platform/program_paths.h"

namespace core {

namespace xp = persistence::xPersistence;

namespace {

// Fields and nested objects, no type names; the lists exist, so nothing is created.
constexpr xp::TPersistInstanceOptions cConfigOptions = xp::TPersistInstanceOptions::Create(
    xp::TPersistInstanceData::pidFields, xp::TPersistInstanceNested::pinIncludedNestedInstances,
    xp::TPersistInstanceCreate::picNeverCreate, xp::TPersistInstanceTypeName::pitNeverSaveType);

constexpr const char* cExtension = ".xcfg";

}  // namespace

bool TConfigParameters::LoadConfigFile(const std::filesystem::path& aFolder) {
  const auto supervisor = aFolder / (std::string("Supervisor") + cExtension);
  std::error_code error;
  if (std::filesystem::is_regular_file(supervisor, error)) return LoadFromFile(supervisor);
  std::vector<std::filesystem::path> candidates;
  for (std::filesystem::directory_iterator entry(aFolder, error), end; !error && entry != end;
       entry.increment(error))
    if (entry->path().extension() == cExtension && entry->is_regular_file(error))
      candidates.push_back(entry->path());
  if (candidates.empty()) return false;
  return LoadFromFile(*std::min_element(candidates.begin(), candidates.end()));
}

bool TConfigParameters::LoadConfigFile() {
  return LoadConfigFile(platform::TProgramPaths::Current().ProgramFolder());
}

bool TConfigParameters::LoadFromFile(const std::filesystem::path& aFileName) {
  // Into a copy first, so a file that fails half-way leaves this object as it was; fields the file
  // does not name keep their values.
  TConfigParameters loaded = *this;
  try {
    if (!xp::TPersistUtils::Object_LoadFromFile(aFileName, persistence::InstanceOf(loaded), cConfigOptions))
      return false;
  } catch (const foundation::EDovettaError&) {
    return false;  // a value of the wrong kind
  }
  *this = std::move(loaded);
  return true;
}

void TConfigParameters::SaveToFile(const std::filesystem::path& aFileName) const {
  xp::TPersistUtils::Object_SaveToFile(
      persistence::InstanceOf(*this), aFileName, cConfigOptions,
      xp::TPersistSaveOptions::Create(xp::TPersistSaveCompressed::pscCompressed,
                                      xp::TPersistSaveOutput::psoCompact));
}

}  // namespace core
