/*
 * Turns a catalogue link into a web address, a file, a missing file or a refusal, and words the
 * messages for what did not open. ResolveDocumentLink settles what the text alone can tell and
 * passes relative paths to ResolveDocumentFile. That one tests the containment twice, on the
 * normalised path and again once symbolic links are resolved.
 */
#include "gui/logic/safe_link.h"

#include <algorithm>
#include <system_error>

#include "core/app/texts/language_resources.h"
#include "foundation/format_text.h"

namespace gui {

namespace {

using TKind = TDocumentLink::TKind;

constexpr std::int32_t cTextNoProgramOpened = 20012396;
constexpr std::int32_t cTextLinkRefused = 20012397;  // "The link \"%s\" is not opened: ..."

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and count as
// control characters.
bool HasControlOrSpace(std::string_view aText) {
  return std::any_of(aText.begin(), aText.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7F;
  });
}

// Only aText is lowered, so aPrefix must be lower case already; only A to Z are folded.
bool StartsWithNoCase(std::string_view aText, std::string_view aPrefix) {
  if (aText.size() < aPrefix.size()) return false;
  for (std::size_t i = 0; i < aPrefix.size(); ++i) {
    const char c = aText[i];
    const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    if (lower != aPrefix[i]) return false;
  }
  return true;
}

// A scheme such as "file:", "mailto:" or "javascript:" before any separator: never a relative file.
bool LooksLikeScheme(std::string_view aText) {
  const auto colon = aText.find(':');
  // Without a slash, find gives npos, the largest value, so "mailto:x" counts as a scheme;
  // "a/b:c.pdf" does not, its slash comes first.
  return colon != std::string_view::npos && aText.find('/') > colon;
}

// Compares whole components, so /docs-old/a.pdf is not inside /docs. Both paths must be normalised
// beforehand, because ".." is compared as a plain name. The folder itself does not count as
// inside.
bool IsInside(const std::filesystem::path& aFile, const std::filesystem::path& aFolder) {
  auto file = aFile.begin();
  for (auto part = aFolder.begin(); part != aFolder.end(); ++part, ++file) {
    if (part->empty()) continue;  // the trailing separator of a folder
    if (file == aFile.end() || *file != *part) return false;
  }
  return file != aFile.end();
}

}  // namespace

bool IsWebAddress(std::string_view aText) {
  for (const std::string_view scheme : {"http://", "https://"}) {
    if (StartsWithNoCase(aText, scheme)) {
      return aText.size() > scheme.size() && !HasControlOrSpace(aText);
    }
  }
  return false;
}

TDocumentLink ResolveDocumentFile(const std::filesystem::path& aFile,
                                  const std::filesystem::path& aDocumentsFolder) {
  std::error_code error;
  const auto folder = std::filesystem::canonical(aDocumentsFolder, error);
  // The folder could not be resolved, so aFile goes back as given, possibly still relative.
  if (error) return {TKind::lkMissing, {}, aFile};
  const auto lexical = (aFile.is_absolute() ? aFile : folder / aFile).lexically_normal();
  // Decided before the file is looked up: ../x.pdf is refused whether or not it exists.
  if (!IsInside(lexical, folder)) return {TKind::lkRefused, {}, {}};
  const auto real = std::filesystem::canonical(lexical, error);
  if (error) return {TKind::lkMissing, {}, lexical};
  // A symbolic link inside the folder may still point outside it.
  if (!IsInside(real, folder) || !std::filesystem::is_regular_file(real, error))
    return {TKind::lkRefused, {}, {}};
  return {TKind::lkFile, {}, real};
}

TDocumentLink ResolveDocumentLink(std::string_view aLink, const std::filesystem::path& aDocumentsFolder) {
  if (aLink.empty() || aLink.find('\0') != std::string_view::npos) return {TKind::lkRefused, {}, {}};
  if (IsWebAddress(aLink)) return {TKind::lkUrl, std::string(aLink), {}};
  if (LooksLikeScheme(aLink)) return {TKind::lkRefused, {}, {}};
  std::string relative(aLink);
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const std::filesystem::path path(relative);
  if (path.is_absolute() || path.has_root_name()) return {TKind::lkRefused, {}, {}};
  return ResolveDocumentFile(path, aDocumentsFolder);
}

std::string DocumentNotOpened(const TDocumentLink& aLink, std::string_view aPath, std::string_view aCaption,
                              const std::filesystem::path& aDocumentsFolder, std::string_view aFileNotFound) {
  std::string text = aCaption.empty() ? std::string() : std::string(aCaption) + "\n";
  if (aLink.FKind == TKind::lkMissing) {
    // FFile can be relative when the documents folder itself could not be resolved.
    std::filesystem::path where = aLink.FFile.is_absolute() ? aLink.FFile : aDocumentsFolder / aLink.FFile;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(where, error);
    if (!error) where = absolute;
    return text + std::string(aFileNotFound) + ": " + where.lexically_normal().string();
  }
  // A refused result carries neither address nor file, hence the separate aPath.
  return text + foundation::FormatOrAppend(core::GetLanguageText(cTextLinkRefused), {aPath});
}

std::string NoProgramOpened(std::string_view aCaption, std::string_view aTarget) {
  const std::string text = aCaption.empty() ? std::string() : std::string(aCaption) + "\n";
  return text + core::GetLanguageText(cTextNoProgramOpened) + "\n" + std::string(aTarget);
}

}  // namespace gui
