// How the command token classes describe themselves to a formula editor's palette: caption, group, hint
// and the template a button inserts. The report does not use them; the hints and placeholder words are
// the formula language's own German vocabulary. Immutable once built; any thread.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "report/equations/token_classes.h"

namespace equations {

struct TTokenDescription {
  std::string Caption;
  std::string Group;
  std::string Hint;
  std::string Template;

  static TTokenDescription Create(std::string aCaption, std::string aGroup, std::string aHint,
                                  std::string aTemplate) {
    return {std::move(aCaption), std::move(aGroup), std::move(aHint), std::move(aTemplate)};
  }
  bool operator==(const TTokenDescription&) const = default;
};

class ITokenClassDescriptions {
 public:
  // The groups in the order they first appeared, each with its descriptions in insertion order.
  using TGroups = std::vector<std::pair<std::string, std::vector<TTokenDescription>>>;

  virtual ~ITokenClassDescriptions() = default;
  // Appends to the description's group, which is created when new.
  virtual void AddDescription(const TTokenDescription& aLiteralDescription) = 0;
  // Appends every item of the other collection in its GetItems order.
  virtual void AddDescriptions(const ITokenClassDescriptions& aTokenClassDescription) = 0;
  // The group names sorted by ordinal (byte) comparison.
  virtual std::vector<std::string> GetGroupNames() const = 0;
  // All descriptions, group after group.
  virtual std::vector<TTokenDescription> GetItems() const = 0;
  virtual const TGroups& GetGroups() const = 0;
};

class TTokenClassDescriptions : public ITokenClassDescriptions {
 public:
  void AddDescription(const TTokenDescription& aLiteralDescription) override;
  void AddDescriptions(const ITokenClassDescriptions& aTokenClassDescription) override;
  std::vector<std::string> GetGroupNames() const override;
  std::vector<TTokenDescription> GetItems() const override;
  const TGroups& GetGroups() const override { return FGroups; }

 private:
  TGroups FGroups;
};

// The descriptions of a token class: its parent class's, then its own rows (TOverOperationToken has only
// its own).
std::unique_ptr<ITokenClassDescriptions> GetTokenClassDescriptions(const TTokenClass& aClass);

}  // namespace equations
