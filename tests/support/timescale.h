#pragma once
// Waits on real programs (started processes, servers, tools) are scaled by
// one factor from the environment, VANTOR_TIMEOUT_SCALE: scripts/test sets it
// for the sanitizer build, where every process runs several times slower.
// Unset, empty or not a positive number: 1.

namespace testsupport {

double TimeoutScale();
// `ms` times the factor, in milliseconds.
int Scaled(int ms);

}  // namespace testsupport
