// The C interface of Dovetta.ACI318.so: one entry per edition and anchor kind checks one candidate
// anchor against ACI 318 and hands back the anchor result document with every proof filled in.
//
// Every entry takes the parameter document (its edition's class), the calculation-anchor document
// (mechanical or adhesive) and the anchor result document as UTF-8 JSON text, and answers
//   0  calculated; *aNewResultDocument holds the new result document,
//   1  nothing to calculate (no load combination); *aNewResultDocument holds the result document,
//   2  failed: a document could not be read or the calculation raised; *aErrorMessage holds a readable
//      message and *aNewResultDocument stays null, so the caller keeps its own result document.
// *aHasError (when given) is 1 when the calculation flagged a problem that did not stop it (a lever-arm
// proof without design strength), else 0. Texts handed out are allocated by the library and must be
// given back to CalcACI318_FreeText; the out pointers are set to null first, and a null out pointer for
// the result document is itself a failure (2). No exception leaves an entry.
// Threads: the library keeps a module-wide path scale, so the caller serialises all calls.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*TCalcACI318Entry)(const char* aParameterDocument, const char* aAnchorDocument,
                                const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                                char** aErrorMessage);

int CalcACI318_08_Mech(const char* aParameterDocument, const char* aAnchorDocument,
                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                       char** aErrorMessage);
int CalcACI318_08_Chem(const char* aParameterDocument, const char* aAnchorDocument,
                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                       char** aErrorMessage);
int CalcACI318_11_Mech(const char* aParameterDocument, const char* aAnchorDocument,
                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                       char** aErrorMessage);
int CalcACI318_11_Chem(const char* aParameterDocument, const char* aAnchorDocument,
                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                       char** aErrorMessage);
int CalcACI318_14_Mech(const char* aParameterDocument, const char* aAnchorDocument,
                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                       char** aErrorMessage);
int CalcACI318_14_Chem(const char* aParameterDocument, const char* aAnchorDocument,
                       const char* aResultDocument, char** aNewResultDocument, int* aHasError,
                       char** aErrorMessage);

// Frees a text an entry handed out; null is allowed.
void CalcACI318_FreeText(char* aText);

#ifdef __cplusplus
}
#endif
