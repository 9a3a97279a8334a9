// Background work that must not slow the window down: a thread that computes for seconds lowers its
// own scheduling weight, so on a busy or single core the interface thread still gets the processor
// whenever it has an event to handle. Linux keeps a nice value per thread; raising it needs no
// privilege. Nothing here throws.
#pragma once

namespace platform {

// How far a background thread raises its nice value (from 0 the scheduler then weighs it about one
// tenth of a normal thread).
inline constexpr int cBackgroundNiceSteps = 10;

// Raises the calling thread's nice value by cBackgroundNiceSteps (at most to 19). False when the
// system refused; the thread then runs on at its old weight.
bool LowerCurrentThreadPriority();

// The calling thread's nice value.
int CurrentThreadNice();

}  // namespace platform
