// The two enumerations of the database base types: the kind of a document and of a unit-system
// record, with the set of document kinds. Ordinals are stored in the anchor database.
#pragma once

#include "catalogue/enum_names.h"
#include "catalogue/enum_set.h"

namespace catalogue {

DOVETTA_ENUM(TDokumentType, dtZulassung, dtSteckbrief, dtZeugnis, dtVideo, dtPruefbericht,
             dtLeistungsnachweis, dtZertifikat, dtFlyer, dtKatalog, dtInstallationsAnleitung,
             dtProduktDatenblatt, dtSicherheitsDatenblatt, dtTechnischesDatenblatt, dtHaftungsausschluss,
             dtLizenz, dtDXF, dtHilfe, dtWinkelscheibe, dtSenkscheibe, dtFTVerbinder, dtBewertungHBV)
DOVETTA_ENUM(TEinheitenType, et1, et2, et3, et4)

using TDokumentTypeSet = TEnumSet<TDokumentType>;

static_assert(cEnumCount<TDokumentType> == 21);
static_assert(cEnumCount<TEinheitenType> == 4);

}  // namespace catalogue
