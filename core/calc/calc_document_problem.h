// Why a calculation document could not be read, worded for a message that names the document: the
// calculation libraries say which of their three documents failed and where, instead of the reader's
// bare complaint. Nothing here throws; any thread.
#pragma once

#include <string>
#include <string_view>

namespace core {

// Empty when aText is a JSON object; otherwise "is not JSON: <the parser's message> at offset N" (the
// offset in bytes from the start of the text) or "is not a JSON object".
std::string CalcDocumentProblem(std::string_view aText);

// "The <aName> document <problem>" for a document that could not be read; aFallback (the reader's own
// message) stands in for the problem when the text is a JSON object after all.
std::string CalcDocumentMessage(std::string_view aName, std::string_view aText, std::string_view aFallback);

// Registers every class a document of the program may be written from (both libraries' parameters and
// anchors), so that a reader of one class knows the keys of its siblings: a library that reads only its
// own classes would otherwise take the other library's keys for misspelt ones. Cheap after the first call.
void RegisterCalcDocumentClasses();

}  // namespace core
