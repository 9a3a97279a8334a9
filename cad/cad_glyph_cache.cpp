#include "cad/cad_glyph_cache.h"

#include <algorithm>

#include "foundation/dovetta_error.h"

namespace cad {

namespace {

bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(static_cast<unsigned char>(x)) == lower(static_cast<unsigned char>(y));
         });
}

// Length of the UTF-8 sequence a lead byte starts, 0 for a byte that cannot lead one.
int SequenceLength(unsigned char aLead) {
  if (aLead < 0x80) return 1;
  if (aLead >= 0xC2 && aLead <= 0xDF) return 2;
  if (aLead >= 0xE0 && aLead <= 0xEF) return 3;
  if (aLead >= 0xF0 && aLead <= 0xF4) return 4;
  return 0;
}

}  // namespace

std::u32string DecodeUtf8(const std::string& aText) {
  std::u32string result;
  std::size_t i = 0;
  while (i < aText.size()) {
    const auto lead = static_cast<unsigned char>(aText[i]);
    const int length = SequenceLength(lead);
    char32_t code = length == 1   ? lead
                    : length == 2 ? (lead & 0x1Fu)
                    : length == 3 ? (lead & 0x0Fu)
                                  : (lead & 0x07u);
    int read = 1;
    bool valid = length != 0 && i + static_cast<std::size_t>(length) <= aText.size();
    for (int k = 1; valid && k < length; ++k, ++read) {
      const auto next = static_cast<unsigned char>(aText[i + static_cast<std::size_t>(k)]);
      valid = (next & 0xC0u) == 0x80u;
      code = (code << 6) | (next & 0x3Fu);
    }
    const bool overlong =
        (length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF));
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (!valid || overlong || surrogate) {
      result.push_back(U'\uFFFD');
      i += 1;
      continue;
    }
    result.push_back(code);
    i += static_cast<std::size_t>(read);
  }
  return result;
}

TglDataDictionary::TglDataDictionary(const std::string& aName, TFontStyles FStyles, float AllowDerivation,
                                     float Extrusion, IGLRenderer& aContext)
    : FFont(aName, FStyles), FAllowDerivation(AllowDerivation), FExtrusion(Extrusion), FhContext(&aContext) {}

TglDataDictionary::~TglDataDictionary() {
  for (const auto& [code, glyph] : FGlyphs)
    if (glyph.Base != 0) FhContext->DeleteList(glyph.Base);
}

void TglDataDictionary::UpdateText(const std::string& Text, std::uint32_t& CurrentBase) {
  for (char32_t c : DecodeUtf8(Text))
    if (FGlyphs.find(c) == FGlyphs.end()) MakeGlyphList(c, CurrentBase);
}

void TglDataDictionary::MakeGlyphList(char32_t aChar, std::uint32_t& CurrentBase) {
  // Outline and metrics first, so a failure leaves no list behind.
  const TGlyphMetricsFloat metrics = FFont.Metrics(aChar);
  const std::vector<foundation::TPoint3D> triangles = FFont.Triangles(aChar, FAllowDerivation);
  const std::uint32_t list = FhContext->GenList();
  CurrentBase = list;
  if (list == 0) throw foundation::EDovettaError("FontManager: no more display lists available");
  FhContext->NewList(list);
  EmitGlyph(*FhContext, triangles, metrics);
  FhContext->EndList();
  FGlyphs[aChar] = TGlyphData{list, metrics};
}

const TGlyphData* TglDataDictionary::Glyph(char32_t aChar) const {
  const auto it = FGlyphs.find(aChar);
  return it == FGlyphs.end() ? nullptr : &it->second;
}

TFontManager::~TFontManager() {
  FList.clear();
  while (!FEntries.empty()) FreeEntry(FEntries.back().get());
}

TFontEntry* TFontManager::Items(int aIndex) const {
  if (aIndex < 0 || aIndex >= Count()) return nullptr;
  return FList[static_cast<std::size_t>(aIndex)];
}

TFontEntry* TFontManager::FindFont(const std::string& aName, TFontStyles FStyles, float FExtrusion,
                                   float FAllowedDeviation, int, int, const IGLRenderer& aContext) const {
  for (TFontEntry* e : FList)
    if (SameTextIgnoringCase(e->Name, aName) && e->Styles == FStyles && e->Extrusion == FExtrusion &&
        e->allowedDeviation == FAllowedDeviation && e->glyphMetricsDict->hContext() == &aContext)
      return e;
  return nullptr;
}

TFontEntry* TFontManager::GetFontBase(const std::string& aName, const std::string& aText, TFontStyles FStyles,
                                      float FExtrusion, float allowedDeviation, IFontEntryClient* client,
                                      IGLRenderer& aContext) {
  TFontEntry* e = FindFont(aName, FStyles, FExtrusion, allowedDeviation, -1, -1, aContext);
  if (e != nullptr) {
    ++e->RefCount;
    if (client != nullptr && std::find(e->FClients.begin(), e->FClients.end(), client) == e->FClients.end())
      e->FClients.push_back(client);
  } else {
    auto entry = std::make_unique<TFontEntry>();
    entry->Name = aName;
    entry->glyphMetricsDict =
        std::make_unique<TglDataDictionary>(aName, FStyles, allowedDeviation, FExtrusion, aContext);
    entry->Styles = FStyles;
    entry->Extrusion = FExtrusion;
    entry->allowedDeviation = allowedDeviation;
    entry->RefCount = 1;
    if (client != nullptr) entry->FClients.push_back(client);
    e = entry.get();
    FEntries.push_back(std::move(entry));
    FList.push_back(e);
  }
  e->glyphMetricsDict->UpdateText(aText, FCurrentBase);
  return e;
}

void TFontManager::Release(TFontEntry* entry, IFontEntryClient* client) {
  const auto owned =
      std::find_if(FEntries.begin(), FEntries.end(), [&](const auto& e) { return e.get() == entry; });
  if (entry == nullptr || owned == FEntries.end()) return;
  --entry->RefCount;
  if (client != nullptr) {
    client->FontEntryReleased(entry);
    std::erase(entry->FClients, client);
  }
  if (entry->RefCount <= 0) FreeEntry(entry);
}

void TFontManager::ReleaseContext(const IGLRenderer& aContext) {
  std::vector<TFontEntry*> gone;
  for (const auto& e : FEntries)
    if (e->glyphMetricsDict->hContext() == &aContext) gone.push_back(e.get());
  for (TFontEntry* e : gone) FreeEntry(e);
}

void TFontManager::FreeEntry(TFontEntry* aEntry) {
  // Clients are told first: a client may release other entries, never this one again (it is
  // already out of the searched list and its clients are taken).
  std::erase(FList, aEntry);
  const std::vector<IFontEntryClient*> clients = std::move(aEntry->FClients);
  aEntry->FClients.clear();
  aEntry->RefCount = 0;
  for (IFontEntryClient* client : clients) client->FontEntryReleased(aEntry);
  std::erase_if(FEntries, [&](const auto& e) { return e.get() == aEntry; });
}

}  // namespace cad
