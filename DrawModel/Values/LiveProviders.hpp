// The providers the application runs with: random UUID identifiers, the wall clock in milliseconds and
// random integers from the system's cryptographic source. The identifier and random providers each read
// that source a block at a time into a buffer of their own (shared by their copies, safe to use from any
// thread), so a load that draws thousands of numbers makes a handful of system calls.
#pragma once

#include "DrawModel/Values/ElementProviders.hpp"

namespace vantiro {

namespace LiveProviders {
// Fresh random version 4 UUIDs in canonical upper-case text form, e.g. "1B4E28BA-2FA1-4D3B-A3F5-...".
ElementIDProvider ids();
// Seconds since 1970 times 1000, rounded to the nearest integer with halves away from zero.
ClockProvider clock();
// Uniform integers from 0 to 2^31 - 1 inclusive.
RandomProvider random();
// The three together.
ElementProviders all();
} // namespace LiveProviders

} // namespace vantiro
