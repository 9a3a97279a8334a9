// The snap tool's timer on the interface thread's event loop, for a document a window shows (the
// headless engine keeps its manual timer, which never fires by itself).
#pragma once

#include <memory>

#include "cad/cad_fang.h"

namespace cad {

// A timer of the interface thread's event loop (needs a running Qt application on that thread).
std::unique_ptr<ICADTimer> MakeInterfaceTimer();

}  // namespace cad
