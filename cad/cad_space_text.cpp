#include "cad/cad_space_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <climits>
#include <cstring>
#include <optional>

#include "foundation/dovetta_error.h"
#include "foundation/format_settings.h"
#include "foundation/matrix.h"

namespace cad {

namespace {

void Fire(const TNotifyEvent& aEvent, void* aSender) {
  if (aEvent) aEvent(aSender);
}

std::string ToUtf8(const std::u32string& aText) {
  std::string result;
  for (char32_t c : aText) foundation::AppendUtf8(result, c);
  return result;
}

}  // namespace

// --- line spacing, alignment, description ---------------------------------------------------

void TGLTextLineSpace::Changed() {
  Fire(OnChange, this);
}

void TGLTextLineSpace::SetSpaceValue(double v) {
  if (v == FSpaceValue) return;
  FSpaceValue = v;
  FSpaceStyle = v == 1.0   ? TGLTextLineSpaceStyle::lssOne
                : v == 1.5 ? TGLTextLineSpaceStyle::lssOneAndAHalf
                : v == 2.0 ? TGLTextLineSpaceStyle::lssTwo
                           : TGLTextLineSpaceStyle::lssAsDefinied;
  Changed();
}

void TGLTextLineSpace::SetSpaceStyle(TGLTextLineSpaceStyle v) {
  if (v == FSpaceStyle) return;
  FSpaceStyle = v;
  if (v == TGLTextLineSpaceStyle::lssOne) FSpaceValue = 1.0;
  if (v == TGLTextLineSpaceStyle::lssOneAndAHalf) FSpaceValue = 1.5;
  if (v == TGLTextLineSpaceStyle::lssTwo) FSpaceValue = 2.0;
  Changed();
}

void TGLTextLineSpace::SetSpaceType(TGLTextLineSpaceType v) {
  if (v == FSpaceType) return;
  FSpaceType = v;
  Changed();
}

void TGLTextLineSpace::Assign(const TGLTextLineSpace& Source) {
  FSpaceValue = Source.FSpaceValue;
  FSpaceStyle = Source.FSpaceStyle;
}

void TGLTextAdjust::SetHorz(TGLTextHorzAdjust v) {
  if (v == FHorz) return;
  FHorz = v;
  Fire(OnChange, this);
}

void TGLTextAdjust::SetVert(TGLTextVertAdjust v) {
  if (v == FVert) return;
  FVert = v;
  Fire(OnChange, this);
}

void TGLTextAdjust::Assign(const TGLTextAdjust& Source) {
  FHorz = Source.FHorz;
  FVert = Source.FVert;
  Fire(OnChange, this);
}

void TGLTextDescription::Changed() {
  Fire(OnChanged, this);
}

void TGLTextDescription::SetFontname(const std::string& v) {
  if (v == FFontName) return;
  FFontName = v;
  Changed();
}

void TGLTextDescription::SetTextStyle(TFontStyles v) {
  if (v == FTextStyles) return;
  FTextStyles = v;
  Changed();
}

void TGLTextDescription::SetTextHeight(double v) {
  if (v == FTextHeight) return;
  FTextHeight = v;
  Changed();
}

void TGLTextDescription::SetVertAdjust(TGLTextVertAdjust v) {
  if (v == FVertAdjust) return;
  FVertAdjust = v;
  Changed();
}

void TGLTextDescription::SetFontColor(TColor v) {
  if (v == FColor) return;
  FColor = v;
  Changed();
}

void TGLTextDescription::Assign(const TGLTextDescription& Source) {
  FFontName = Source.FFontName;
  FTextStyles = Source.FTextStyles;
  FTextHeight = Source.FTextHeight;
  FVertAdjust = Source.FVertAdjust;
  FColor = Source.FColor;
  VerticalOffset = Source.VerticalOffset;
  Changed();
}

namespace {

template <class Value>
void Put(std::string& aBytes, Value aValue) {
  unsigned char raw[sizeof(Value)];
  std::memcpy(raw, &aValue, sizeof(Value));
  if constexpr (std::endian::native == std::endian::big) std::reverse(std::begin(raw), std::end(raw));
  aBytes.append(reinterpret_cast<const char*>(raw), sizeof(Value));
}

// Reads a little-endian value at aPos, moving it on; throws when the bytes run out.
template <class Value>
Value Take(const std::string& aBytes, std::size_t& aPos) {
  if (aBytes.size() - aPos < sizeof(Value))
    throw foundation::EDovettaError("The stored text description is cut short");
  unsigned char raw[sizeof(Value)];
  std::memcpy(raw, aBytes.data() + aPos, sizeof(Value));
  if constexpr (std::endian::native == std::endian::big) std::reverse(std::begin(raw), std::end(raw));
  aPos += sizeof(Value);
  Value v;
  std::memcpy(&v, raw, sizeof(Value));
  return v;
}

std::u16string Utf16(const std::string& aText) {
  std::u16string result;
  for (char32_t c : DecodeUtf8(aText)) {
    if (c >= 0x10000) {
      result.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      result.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      result.push_back(static_cast<char16_t>(c));
    }
  }
  return result;
}

std::string FromUtf16(const std::u16string& aText) {
  std::string result;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    char32_t c = aText[i];
    const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < aText.size() && aText[i + 1] >= 0xDC00 &&
                      aText[i + 1] <= 0xDFFF;
    if (pair)
      c = 0x10000 + ((c - 0xD800) << 10) + (aText[++i] - 0xDC00);
    else if (c >= 0xD800 && c <= 0xDFFF)
      c = U'\uFFFD';
    foundation::AppendUtf8(result, c);
  }
  return result;
}

}  // namespace

std::string TGLTextDescription::SaveToBytes() const {
  std::string bytes;
  const std::u16string name = Utf16(FFontName);
  Put<std::int32_t>(bytes, 1);
  Put<std::uint8_t>(bytes, FTextStyles);
  Put<std::int32_t>(bytes, static_cast<std::int32_t>(name.size() * 2));
  for (char16_t c : name) Put<std::uint16_t>(bytes, c);
  Put<double>(bytes, FTextHeight);
  Put<std::uint8_t>(bytes, static_cast<std::uint8_t>(FVertAdjust));
  Put<std::int32_t>(bytes, FColor);
  return bytes;
}

void TGLTextDescription::ReadFromBytes(const std::string& aBytes) {
  std::size_t pos = 0;
  if (Take<std::int32_t>(aBytes, pos) != 1) return;
  const auto styles = Take<std::uint8_t>(aBytes, pos);
  const auto nameLength = Take<std::int32_t>(aBytes, pos);
  if (nameLength < 0 || nameLength % 2 != 0 || static_cast<std::size_t>(nameLength) > aBytes.size() - pos)
    throw foundation::EDovettaError("The stored text description has a bad font name length");
  std::u16string name;
  for (std::int32_t i = 0; i < nameLength / 2; ++i)
    name.push_back(static_cast<char16_t>(Take<std::uint16_t>(aBytes, pos)));
  const auto height = Take<double>(aBytes, pos);
  const auto vert = Take<std::uint8_t>(aBytes, pos);
  const auto color = Take<std::int32_t>(aBytes, pos);
  if (vert > static_cast<std::uint8_t>(TGLTextVertAdjust::vaBaseLine))
    throw foundation::EDovettaError("The stored text description has an unknown vertical adjustment");
  FTextStyles = styles;
  FFontName = FromUtf16(name);
  FTextHeight = height;
  FVertAdjust = static_cast<TGLTextVertAdjust>(vert);
  FColor = color;
}

// --- runs -------------------------------------------------------------------------------------

TGLTextItem::TGLTextItem(TFontManager* aFontmanager) : FFontManager(aFontmanager) {}

TGLTextItem::~TGLTextItem() {
  Release();
}

void TGLTextItem::Changed() {
  Fire(OnChange, this);
}

void TGLTextItem::SetText(const std::string& s) {
  if (s == FString) return;
  FString = s;
  Changed();
}

void TGLTextItem::SetExtrusion(float v) {
  if (v == FExtrusion) return;
  FExtrusion = v;
  Changed();
}

void TGLTextItem::SetTextDescription(const TGLTextDescription& d) {
  if (&d != &FTextDescription) FTextDescription.Assign(d);
  Changed();
}

std::pair<std::int32_t, std::int32_t> TGLTextItem::CharRange() const {
  std::int32_t low = 2147483647, high = -2147483647;
  for (char32_t c : DecodeUtf8(FString)) {
    low = std::min(low, static_cast<std::int32_t>(c));
    high = std::max(high, static_cast<std::int32_t>(c));
  }
  return {low, high};
}

void TGLTextItem::Assign(const TGLTextItem& Source) {
  FTextDescription.Assign(Source.FTextDescription);
  Release();
  FString = Source.FString;
  Changed();
}

void TGLTextItem::Prepare(TRenderContextInfo& rci) {
  if (FString.empty() || FFontManager == nullptr || rci.Renderer == nullptr) return;
  if (FTextFontEntry != nullptr && FTextFontEntry->glyphMetricsDict->hContext() == rci.Renderer) return;
  Release();
  FTextFontEntry = FFontManager->GetFontBase(FTextDescription.Fontname(), FString,
                                             FTextDescription.TextStyle(), 0.0f, 0.0f, this, *rci.Renderer);
}

void TGLTextItem::Release() {
  if (FTextFontEntry != nullptr && FFontManager != nullptr) FFontManager->Release(FTextFontEntry, this);
  FTextFontEntry = nullptr;
}

void TGLTextItem::FontEntryReleased(TFontEntry* aEntry) {
  if (aEntry == FTextFontEntry) FTextFontEntry = nullptr;
}

void TGLTextItem::BuildList(TRenderContextInfo& rci) {
  if (FString.empty() || FTextFontEntry == nullptr || rci.Renderer == nullptr) return;
  const TglDataDictionary& glyphs = *FTextFontEntry->glyphMetricsDict;
  const std::u32string text = DecodeUtf8(FString);
  double tallest = 0.0;
  for (char32_t c : text)
    if (const TGlyphData* g = glyphs.Glyph(c))
      tallest = std::max(tallest, double{g->GlyphMetricsFloat.gmfBlackBoxY});
  const double shift = tallest * FTextDescription.VerticalOffset;
  IGLRenderer& gl = *rci.Renderer;
  for (char32_t c : text) {
    const TGlyphData* g = glyphs.Glyph(c);
    if (g == nullptr || g->Base == 0) continue;
    if (shift != 0.0) gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({0, shift, 0}));
    gl.CallList(g->Base);
    if (shift != 0.0) gl.MultMatrix(foundation::TMatrixUtils::TranslateMatrix({0, -shift, 0}));
  }
}

// --- lists of runs and of lines ---------------------------------------------------------------

template <class Element>
int TGLTextOwnedList<Element>::Add(std::unique_ptr<Element> aElement) {
  if (!aElement) return -1;
  BeforeAdd(*aElement);
  FItems.push_back(std::move(aElement));
  Changed(this);
  return Count() - 1;
}

template <class Element>
Element* TGLTextOwnedList<Element>::AddNew() {
  auto element = std::make_unique<Element>(FFontmanager);
  element->OnChange = [this](void* aSender) { Changed(aSender); };
  Element* result = element.get();
  Add(std::move(element));
  return result;
}

template <class Element>
Element* TGLTextOwnedList<Element>::GetItem(int i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return FItems[static_cast<std::size_t>(i)].get();
}

template <class Element>
void TGLTextOwnedList<Element>::SetItem(int i, const Element* v) {
  if (Element* target = GetItem(i); target != nullptr && v != nullptr) target->Assign(*v);
}

template <class Element>
int TGLTextOwnedList<Element>::IndexOf(const Element* aElement) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[static_cast<std::size_t>(i)].get() == aElement) return i;
  return -1;
}

template <class Element>
void TGLTextOwnedList<Element>::Delete(int i) {
  if (i < 0 || i >= Count()) return;
  FItems.erase(FItems.begin() + i);
  Changed(this);
}

template <class Element>
void TGLTextOwnedList<Element>::Clear() {
  FreeAll();
  Changed(this);
}

template <class Element>
void TGLTextOwnedList<Element>::Assign(const TGLTextOwnedList& Source) {
  if (&Source == this) return;
  FreeAll();
  for (const std::unique_ptr<Element>& item : Source.FItems) {
    auto element = std::make_unique<Element>(FFontmanager);
    element->OnChange = [this](void* aSender) { Changed(aSender); };
    element->Assign(*item);
    FItems.push_back(std::move(element));
  }
  Changed(this);
}

template class TGLTextOwnedList<TGLTextItem>;
template class TGLTextOwnedList<TGLTextItemList>;

void TGLTextItemList::PrepareAll(TRenderContextInfo& rci) {
  for (int i = 0; i < Count(); ++i) GetItem(i)->Prepare(rci);
}

void TGLTextItemList::ReleaseAll() {
  for (int i = 0; i < Count(); ++i) GetItem(i)->Release();
}

void TGLTextLines::PrepareAll(TRenderContextInfo& rci) {
  for (int i = 0; i < Count(); ++i) GetItem(i)->PrepareAll(rci);
}

void TGLTextLines::ReleaseAll() {
  for (int i = 0; i < Count(); ++i) GetItem(i)->ReleaseAll();
}

// --- parser -----------------------------------------------------------------------------------

void TGLTextCurrentParseResult::BeginAbschnitt() {
  auto saved = std::make_unique<TGLTextDescription>();
  saved->Assign(FTextDescription);
  FList.push_back(std::move(saved));
}

void TGLTextCurrentParseResult::EndAbschnitt() {
  if (FList.empty()) return;
  FTextDescription.Assign(*FList.back());
  FList.pop_back();
}

void TGLTextCurrentParseResult::SetTextAttribsRelativ(TFontStyles aStyle, bool aInclude) {
  const TFontStyles styles = FTextDescription.TextStyle();
  FTextDescription.SetTextStyle(aInclude ? styles | aStyle : styles & static_cast<TFontStyles>(~aStyle));
}

TColor TextPaletteColor(int n) {
  static const TQMVCADColors palette;
  if (n < 0 || n > 255) n = 255;
  return palette.Items(n)->WinColor();
}

namespace {

// A number of the height code: without the user's decimal separator every character that is not
// a digit becomes one (so "2.5" reads under a comma setting and a sign turns into a separator).
std::optional<double> HeightNumber(std::u32string aText) {
  const char32_t separator = foundation::FormatSettings().DecimalSeparator;
  if (aText.find(separator) == std::u32string::npos)
    for (char32_t& c : aText)
      if (c < U'0' || c > U'9') c = separator;
  std::string ascii;
  for (char32_t c : aText) {
    if (c == separator)
      ascii.push_back('.');
    else if ((c >= U'0' && c <= U'9') || c == U'-' || c == U'+' || c == U'e' || c == U'E')
      ascii.push_back(static_cast<char>(c));
    else
      return std::nullopt;
  }
  const char* first = ascii.data();
  if (!ascii.empty() && ascii.front() == '+') ++first;
  double value = 0.0;
  const auto [end, error] = std::from_chars(first, ascii.data() + ascii.size(), value);
  if (error != std::errc() || end != ascii.data() + ascii.size() || first == end) return std::nullopt;
  return value;
}

// The whole number of the colour code; nullopt when the argument is none.
std::optional<long long> WholeNumber(const std::u32string& aText) {
  std::string ascii;
  for (char32_t c : aText) {
    if (c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  const char* first = ascii.data();
  if (!ascii.empty() && ascii.front() == '+') ++first;
  long long value = 0;
  const auto [end, error] = std::from_chars(first, ascii.data() + ascii.size(), value);
  if (error == std::errc::result_out_of_range && end == ascii.data() + ascii.size())
    return ascii.front() == '-' ? LLONG_MIN : LLONG_MAX;
  if (error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

}  // namespace

class TGLTextACTextParser::TScanner {
 public:
  explicit TScanner(std::u32string aText) : FText(std::move(aText)) {}
  bool AtEnd() const { return FPos >= FText.size(); }
  char32_t Next() { return FText[FPos++]; }
  void Back() { --FPos; }
  // The argument of a code: up to the next ';' (consumed, not part of it) or the end.
  std::u32string Argument() {
    const std::size_t end = std::min(FText.find(U';', FPos), FText.size());
    std::u32string argument = FText.substr(FPos, end - FPos);
    FPos = end < FText.size() ? end + 1 : end;
    return argument;
  }

 private:
  std::u32string FText;
  std::size_t FPos = 0;
};

TGLTextACTextParser::TGLTextACTextParser(TFontManager* aFontmanager)
    : FTextLines(aFontmanager), FTextItemList(FTextLines.AddNew()), FFontmanager(aFontmanager) {}

void TGLTextACTextParser::AddRun(const std::u32string& aText, const TGLTextDescription& aDescription) {
  TGLTextItem* run = FTextItemList->AddNew();
  run->TextDescription().Assign(aDescription);
  run->SetText(ToUtf8(aText));
}

void TGLTextACTextParser::Parse(const std::string& aText, double aStartHeight, TGLTextLines* TextLines) {
  TGLTextCurrentParseResult state;
  FTextItemList->Clear();
  if (aStartHeight != 0.0) state.SetTextHeightAbsolute(aStartHeight);
  TScanner scanner(DecodeUtf8(aText));
  while (!scanner.AtEnd()) {
    std::u32string t;
    char32_t delimiter = 0;
    while (!scanner.AtEnd()) {
      const char32_t c = scanner.Next();
      if (c == U'{' || c == U'}' || c == U'\\' || c == U' ') {
        delimiter = c;
        break;
      }
      t.push_back(c);
    }
    bool code = false;
    if (delimiter == U'\\' && !scanner.AtEnd()) {
      const char32_t c = scanner.Next();
      if (c == U'\\' || c == U'{' || c == U'}') {
        t.push_back(c);
      } else {
        scanner.Back();
        code = true;
      }
    }
    if (delimiter == U' ') t.push_back(U' ');
    if (delimiter == U'{') state.BeginAbschnitt();
    if (!t.empty()) AddRun(t, state.TextDescription());
    if (delimiter == U'}') state.EndAbschnitt();
    if (code) ReadCode(scanner, state);
  }
  if (TextLines != nullptr) TextLines->Assign(FTextLines);
}

void TGLTextACTextParser::ParseUtf16LE(const std::string& aBytes, double aStartHeight,
                                       TGLTextLines* TextLines) {
  std::u16string units;
  for (std::size_t i = 0; i + 1 < aBytes.size(); i += 2)
    units.push_back(static_cast<char16_t>(static_cast<unsigned char>(aBytes[i]) |
                                          (static_cast<unsigned char>(aBytes[i + 1]) << 8)));
  Parse(FromUtf16(units), aStartHeight, TextLines);
}

namespace {

void ApplyFont(const std::u32string& aArgument, TGLTextCurrentParseResult& aState) {
  const std::u32string name = aArgument.substr(0, aArgument.find(U'|'));
  if (!name.empty()) aState.TextDescription().SetFontname(ToUtf8(name));
  for (const auto& [key, style] : {std::pair{U"|b", fsBold}, std::pair{U"|i", fsItalic}}) {
    const std::size_t at = aArgument.find(key);
    if (at == std::u32string::npos) continue;
    const bool on = at + 2 < aArgument.size() && aArgument[at + 2] == U'1';
    aState.SetTextAttribsRelativ(style, on);
  }
}

void ApplyHeight(const std::u32string& aArgument, TGLTextCurrentParseResult& aState) {
  if (!aArgument.empty() && aArgument.back() == U'x')
    aState.SetTextHeightRelativEx(HeightNumber(aArgument.substr(0, aArgument.size() - 1)).value_or(1.0));
  else
    aState.SetTextHeightAbsolute(HeightNumber(aArgument).value_or(8.0));
}

// A number out of the palette (above 255, negative or none) takes entry 255.
void ApplyColor(const std::u32string& aArgument, TGLTextCurrentParseResult& aState) {
  const std::optional<long long> n = WholeNumber(aArgument);
  const int index = n && *n >= 0 && *n <= 255 ? static_cast<int>(*n) : 255;
  aState.TextDescription().SetFontColor(TextPaletteColor(index));
}

}  // namespace

void TGLTextACTextParser::ReadCode(TScanner& aScanner, TGLTextCurrentParseResult& aState) {
  const char32_t letter = aScanner.Next();
  switch (letter) {
    case U'C':
      return ApplyColor(aScanner.Argument(), aState);
    case U'F':
    case U'f':
      return ApplyFont(aScanner.Argument(), aState);
    case U'H':
      return ApplyHeight(aScanner.Argument(), aState);
    case U'L':
      return aState.SetTextAttribsRelativ(fsUnderline, true);
    case U'l':
      return aState.SetTextAttribsRelativ(fsUnderline, false);
    case U'O':
      return aState.SetTextAttribsRelativ(fsStrikeOut, true);
    case U'o':
      return aState.SetTextAttribsRelativ(fsStrikeOut, false);
    case U'P':
    case U'X':
      FTextItemList = FTextLines.AddNew();
      return;
    case U'T':
    case U'W':
      return;
    case U'~':
      return AddRun(U" ", aState.TextDescription());
    case U'S': {
      std::u32string argument = aScanner.Argument();
      aState.TextDescription().VerticalOffset = argument.starts_with(U"^ ") ? -0.6 : 0.6;
      if (const std::size_t at = argument.find(U"^ "); at != std::u32string::npos) argument.erase(at, 2);
      if (!argument.empty()) AddRun(argument, aState.TextDescription());
      return;
    }
    default:
      aScanner.Argument();
      return;
  }
}

}  // namespace cad
