// Formatted 3D text: a text with inline format codes (\f font, \H height, \C colour, \L \O
// underline and strike-out, \P new line, \S stacked, \~ space, { } groups) is parsed into lines of
// runs; each run has one description (font, height, styles, colour, vertical offset) and draws its
// characters from the glyph lists of a font entry of the document's font manager
// (cad/cad_glyph_cache.h). Measuring and placing lines: cad/cad_space_text_layout.h.
// Text is UTF-8; the parser works on code points. Runs are owned by their line, lines by their
// text; the font manager is observed and must outlive every run made with it. Change
// notifications carry the sender as void*. Interface thread only; nothing here throws except
// Prepare (font errors of the glyph cache) and ReadFromBytes (a damaged stored description).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/cad_glyph_cache.h"
#include "cad/scene_colors.h"
#include "cad/scene_render.h"

namespace cad {

using TNotifyEvent = std::function<void(void* aSender)>;

enum class TGLTextLineSpaceStyle : unsigned char { lssOne, lssOneAndAHalf, lssTwo, lssAsDefinied };
enum class TGLTextLineSpaceType : unsigned char { lstExact, lstMinimum };
enum class TGLTextHorzAdjust : unsigned char { haLeft, haCenter, haRight, haAligned, haCentrically, haFitIn };
enum class TGLTextVertAdjust : unsigned char { vaTop, vaCenter, vaBottom, vaBaseLine };

class TGLTextLineSpace {
 public:
  TNotifyEvent OnChange;

  double SpaceValue() const { return FSpaceValue; }
  TGLTextLineSpaceStyle SpaceStyle() const { return FSpaceStyle; }
  TGLTextLineSpaceType SpaceType() const { return FSpaceType; }
  // Each fixes the other: 1.0, 1.5 and 2.0 are the three styles, any other value lssAsDefinied.
  void SetSpaceValue(double v);
  void SetSpaceStyle(TGLTextLineSpaceStyle v);
  void SetSpaceType(TGLTextLineSpaceType v);
  // Copies value and style (the type stays).
  void Assign(const TGLTextLineSpace& Source);

 private:
  void Changed();
  double FSpaceValue = 1.0;
  TGLTextLineSpaceStyle FSpaceStyle = TGLTextLineSpaceStyle::lssOne;
  TGLTextLineSpaceType FSpaceType = TGLTextLineSpaceType::lstExact;
};

class TGLTextAdjust {
 public:
  TNotifyEvent OnChange;

  TGLTextHorzAdjust Horz() const { return FHorz; }
  TGLTextVertAdjust Vert() const { return FVert; }
  void SetHorz(TGLTextHorzAdjust v);
  void SetVert(TGLTextVertAdjust v);
  void Assign(const TGLTextAdjust& Source);

 private:
  TGLTextHorzAdjust FHorz = TGLTextHorzAdjust::haLeft;
  TGLTextVertAdjust FVert = TGLTextVertAdjust::vaTop;
};

class TGLTextDescription {
 public:
  TNotifyEvent OnChanged;

  const std::string& Fontname() const { return FFontName; }
  TFontStyles TextStyle() const { return FTextStyles; }
  double TextHeight() const { return FTextHeight; }
  TGLTextVertAdjust VertAdjust() const { return FVertAdjust; }
  TColor FontColor() const { return FColor; }
  // Shift of the run's glyphs in units of the run's tallest glyph; written without notification.
  double VerticalOffset = 0.0;

  void SetFontname(const std::string& v);
  void SetTextStyle(TFontStyles v);
  void SetTextHeight(double v);
  void SetVertAdjust(TGLTextVertAdjust v);
  void SetFontColor(TColor v);
  void Assign(const TGLTextDescription& Source);

  // Stored form (little-endian): Int32 version 1, styles byte, Int32 byte length and UTF-16LE
  // name, Float64 height, vertical-adjust byte, Int32 colour. The vertical offset is not stored.
  std::string SaveToBytes() const;
  // Another version changes nothing; a form cut short or with a bad name length raises
  // foundation::EDovettaError and changes nothing.
  void ReadFromBytes(const std::string& aBytes);

 private:
  void Changed();
  std::string FFontName = "Arial";
  TFontStyles FTextStyles = 0;
  double FTextHeight = 8.0;
  TGLTextVertAdjust FVertAdjust = TGLTextVertAdjust::vaBaseLine;
  TColor FColor = 0;  // black
};

// A run of text with one description.
class TGLTextItem final : public IFontEntryClient {
 public:
  TNotifyEvent OnChange;

  explicit TGLTextItem(TFontManager* aFontmanager);
  ~TGLTextItem() override;
  TGLTextItem(const TGLTextItem&) = delete;
  TGLTextItem& operator=(const TGLTextItem&) = delete;

  const std::string& Text() const { return FString; }
  void SetText(const std::string& s);
  float Extrusion() const { return FExtrusion; }
  void SetExtrusion(float v);  // stored only: glyphs are made flat
  TGLTextDescription& TextDescription() { return FTextDescription; }
  const TGLTextDescription& TextDescription() const { return FTextDescription; }
  void SetTextDescription(const TGLTextDescription& d);
  TFontEntry* TextFontEntry() const { return FTextFontEntry; }
  TFontManager* FontManager() const { return FFontManager; }
  // Smallest and largest code point of the text (2147483647 and -2147483647 for an empty text).
  std::pair<std::int32_t, std::int32_t> CharRange() const;

  void Assign(const TGLTextItem& Source);
  // Takes the font entry holding this run's glyphs in the renderer's context when the run has
  // none there (throws the glyph cache's errors).
  void Prepare(TRenderContextInfo& rci);
  void DoRender(TRenderContextInfo& rci) { Prepare(rci); }
  void Release();
  // Calls the glyph lists of the characters in em units (the caller scales by the height); each
  // list moves the pen by its glyph's advance.
  void BuildList(TRenderContextInfo& rci);
  void FontEntryReleased(TFontEntry* aEntry) override;

 private:
  void Changed();
  std::string FString;
  float FExtrusion = 0.0f;
  TGLTextDescription FTextDescription;
  TFontEntry* FTextFontEntry = nullptr;
  TFontManager* FFontManager;
};

// An owning list of runs (a line) or of lines (a text); the two share every operation.
template <class Element>
class TGLTextOwnedList {
 public:
  TNotifyEvent OnChange;

  explicit TGLTextOwnedList(TFontManager* aFontmanager) : FFontmanager(aFontmanager) {}
  virtual ~TGLTextOwnedList() { FreeAll(); }
  TGLTextOwnedList(const TGLTextOwnedList&) = delete;
  TGLTextOwnedList& operator=(const TGLTextOwnedList&) = delete;

  // Takes the element; nullptr gives -1 and adds nothing.
  int Add(std::unique_ptr<Element> aElement);
  // A new element with this list's font manager whose changes this list passes on.
  Element* AddNew();
  int Count() const { return static_cast<int>(FItems.size()); }
  // The element, nullptr when out of range.
  Element* GetItem(int i) const;
  void SetItem(int i, const Element* v);
  int IndexOf(const Element* aElement) const;
  void Delete(int i);
  void Delete(const Element* aElement) { Delete(IndexOf(aElement)); }
  void Clear();
  void Assign(const TGLTextOwnedList& Source);
  TFontManager* Fontmanager() const { return FFontmanager; }

 protected:
  virtual void BeforeAdd(Element&) {}

 private:
  void Changed(void* aSender) {
    if (OnChange) OnChange(aSender);
  }
  void FreeAll() {
    while (!FItems.empty()) FItems.pop_back();
  }
  std::vector<std::unique_ptr<Element>> FItems;
  TFontManager* FFontmanager;
};

// One line of runs. Adding a run releases its font entry.
class TGLTextItemList : public TGLTextOwnedList<TGLTextItem> {
 public:
  using TGLTextOwnedList::TGLTextOwnedList;
  void Assign(const TGLTextItemList& Source) { TGLTextOwnedList::Assign(Source); }
  void PrepareAll(TRenderContextInfo& rci);
  void ReleaseAll();

 protected:
  void BeforeAdd(TGLTextItem& aItem) override { aItem.Release(); }
};

// The lines of a text, top line first.
class TGLTextLines : public TGLTextOwnedList<TGLTextItemList> {
 public:
  using TGLTextOwnedList::TGLTextOwnedList;
  void Assign(const TGLTextLines& Source) { TGLTextOwnedList::Assign(Source); }
  void PrepareAll(TRenderContextInfo& rci);
  void ReleaseAll();
};

// Parser state: the description in force and the descriptions saved by open groups.
class TGLTextCurrentParseResult {
 public:
  TGLTextDescription& TextDescription() { return FTextDescription; }
  void BeginAbschnitt();
  // Back to the last saved description; nothing without an open group.
  void EndAbschnitt();
  void SetTextHeightAbsolute(double h) { FTextDescription.SetTextHeight(h); }
  void SetTextHeightRelativ(double d) { FTextDescription.SetTextHeight(FTextDescription.TextHeight() + d); }
  void SetTextHeightRelativEx(double f) { FTextDescription.SetTextHeight(FTextDescription.TextHeight() * f); }
  void SetTextAttribsAbsolute(TFontStyles s) { FTextDescription.SetTextStyle(s); }
  void SetTextAttribsRelativ(TFontStyles aStyle, bool aInclude);
  void SetTextDescription(const TGLTextDescription& d) { FTextDescription.Assign(d); }

 private:
  TGLTextDescription FTextDescription;
  std::vector<std::unique_ptr<TGLTextDescription>> FList;
};

// Parses one text (make a new parser per text).
class TGLTextACTextParser {
 public:
  explicit TGLTextACTextParser(TFontManager* aFontmanager);

  // Parses aText (UTF-8) with the start height (0 keeps 8) and, when TextLines is given, copies
  // the lines into it.
  void Parse(const std::string& aText, double aStartHeight, TGLTextLines* TextLines);
  // The same for UTF-16LE bytes (the stream form); a lone last byte is ignored.
  void ParseUtf16LE(const std::string& aBytes, double aStartHeight, TGLTextLines* TextLines);
  const TGLTextLines& TextLines() const { return FTextLines; }

 private:
  class TScanner;
  void ReadCode(TScanner& aScanner, TGLTextCurrentParseResult& aState);
  void AddRun(const std::u32string& aText, const TGLTextDescription& aDescription);

  TGLTextLines FTextLines;
  TGLTextItemList* FTextItemList;
  TFontManager* FFontmanager;
};

// The Windows colour of entry n (0-255) of the standard colour table; other numbers give 255's.
TColor TextPaletteColor(int n);

}  // namespace cad
