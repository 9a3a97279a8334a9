// The ACI 318 local checks as the calculation thread calls them: the edition's checks, worded by the
// plausibility texts the run took when it was made, so a check on the worker never reads the
// interface's display unit, number format or language library of a later moment.
// Threads: make the checks on the thread that starts the run (CaptureCalcLocalChecks reads the
// interface's settings); afterwards they are read only and may be called from the worker.
#pragma once

#include <memory>

#include "core/app/checks/plausibility_texts.h"
#include "core/app/model/anchor_types.h"
#include "core/app/session/calc_thread.h"

namespace core {

class TAnchorPosition;

// The checks of edition aEdition worded by aTexts (a copy kept for the run); null for dmACI318_None.
std::shared_ptr<const ICalcLocalChecks> MakeCalcLocalChecks(TDesignMethodACI318Type aEdition,
                                                            TPlausibilityTexts aTexts);
// The same with the interface's texts of this moment (TPlausibilityTexts::Capture). Interface thread.
std::shared_ptr<const ICalcLocalChecks> CaptureCalcLocalChecks(TDesignMethodACI318Type aEdition);

// The European (TR029) checks worded by aTexts; they answer only the TR029 calls of the interface.
std::shared_ptr<const ICalcLocalChecks> MakeCalcLocalChecksTR029(TPlausibilityTexts aTexts);
// The checks a run of aPosition needs (its design method and edition), worded by the interface's texts of
// this moment; null when the position is not calculated. Interface thread.
std::shared_ptr<const ICalcLocalChecks> CaptureCalcLocalChecks(const TAnchorPosition& aPosition);

}  // namespace core
