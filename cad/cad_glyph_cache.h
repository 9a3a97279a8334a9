// The glyph outline cache of the 3D text: one display list per character and font entry, made on
// first use and shared by every text run that holds the entry. A font entry stands for one font
// name (compared without case), style set, extrusion, deviation and GL context (the renderer the
// lists were compiled with); its clients are the runs that hold it.
// The manager owns every entry it made. Clear empties the list of entries that FindFont searches
// (the document does so before every frame) without freeing them: an entry lives until its last
// client releases it, or until the manager or its context goes (ReleaseContext), and then deletes
// exactly the glyph lists it made. Clients are told through IFontEntryClient whenever they must
// forget an entry. Display lists belong to the renderer they were made with: that renderer must
// outlive the entries of it, or ReleaseContext must be called first.
// GetFontBase raises foundation::EDovettaError ("FontManager: no more display lists available",
// "FontManager: font creation failed ..."); glyphs made before the failure stay. Interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/cad_glyph_outline.h"
#include "cad/scene_render.h"

namespace cad {

struct TGlyphData {
  std::uint32_t Base = 0;  // display-list name
  TGlyphMetricsFloat GlyphMetricsFloat;
};

// The glyphs of one font entry by character code.
class TglDataDictionary {
 public:
  // Opens the font (throws as TGlyphFace); aContext is the renderer the glyph lists are made with.
  TglDataDictionary(const std::string& aName, TFontStyles FStyles, float AllowDerivation, float Extrusion,
                    IGLRenderer& aContext);
  // Deletes the glyph lists through the context.
  ~TglDataDictionary();
  TglDataDictionary(const TglDataDictionary&) = delete;
  TglDataDictionary& operator=(const TglDataDictionary&) = delete;

  // Makes the lists of the characters of Text (UTF-8) not made yet, first to last; CurrentBase
  // gets the name of each list made.
  void UpdateText(const std::string& Text, std::uint32_t& CurrentBase);
  // The glyph of a character, or nullptr when none was made.
  const TGlyphData* Glyph(char32_t aChar) const;
  int Count() const { return static_cast<int>(FGlyphs.size()); }
  IGLRenderer* hContext() const { return FhContext; }

 private:
  void MakeGlyphList(char32_t aChar, std::uint32_t& CurrentBase);

  TGlyphFace FFont;
  float FAllowDerivation;
  float FExtrusion;  // stored only: glyphs are made flat
  IGLRenderer* FhContext;
  std::unordered_map<char32_t, TGlyphData> FGlyphs;
};

struct TFontEntry;

// A holder of a font entry (a text run). FontEntryReleased: the entry is no longer the client's
// (it released it, or the entry is being freed); the client must drop its pointer.
class IFontEntryClient {
 public:
  virtual ~IFontEntryClient() = default;
  virtual void FontEntryReleased(TFontEntry* aEntry) = 0;
};

struct TFontEntry {
  std::string Name;
  TFontStyles Styles = 0;
  float Extrusion = 0.0f;
  int RefCount = 0;  // GetFontBase calls not yet matched by Release
  float allowedDeviation = 0.0f;
  std::unique_ptr<TglDataDictionary> glyphMetricsDict;
  std::vector<IFontEntryClient*> FClients;  // each at most once, not owned
};

class TFontManager {
 public:
  TFontManager() = default;
  // Frees every entry it made (listed or not), telling their clients.
  ~TFontManager();
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;

  // The first listed entry of this name (without case), styles, extrusion and deviation made in
  // aContext, or nullptr. FFirstChar and FLastChar are not compared.
  TFontEntry* FindFont(const std::string& aName, TFontStyles FStyles, float FExtrusion,
                       float FAllowedDeviation, int FFirstChar, int FLastChar,
                       const IGLRenderer& aContext) const;
  // The entry holding the glyphs of aText (UTF-8), made first when none is listed; one more
  // reference, client added once.
  TFontEntry* GetFontBase(const std::string& aName, const std::string& aText, TFontStyles FStyles,
                          float FExtrusion, float allowedDeviation, IFontEntryClient* client,
                          IGLRenderer& aContext);
  // Hands one reference back; the client (when given) is told and removed. The last reference
  // frees the entry. nullptr and entries this manager does not own are ignored.
  void Release(TFontEntry* entry, IFontEntryClient* client);
  // Empties the searched list; the entries stay with their clients.
  void Clear() { FList.clear(); }
  // Frees every entry made in aContext (before that context goes), telling the clients.
  void ReleaseContext(const IGLRenderer& aContext);

  int Count() const { return static_cast<int>(FList.size()); }
  TFontEntry* Items(int aIndex) const;
  // Entries alive, listed or only held by clients.
  int EntryCount() const { return static_cast<int>(FEntries.size()); }
  std::uint32_t CurrentBase() const { return FCurrentBase; }
  // Opened faces for measuring texts (GetTextExtents).
  TGlyphFaceCache& Faces() { return FFaces; }

 private:
  void FreeEntry(TFontEntry* aEntry);

  std::vector<TFontEntry*> FList;
  std::vector<std::unique_ptr<TFontEntry>> FEntries;
  std::uint32_t FCurrentBase = 0;
  TGlyphFaceCache FFaces;
};

// The code points of UTF-8 text (a malformed byte becomes U+FFFD).
std::u32string DecodeUtf8(const std::string& aText);

}  // namespace cad
