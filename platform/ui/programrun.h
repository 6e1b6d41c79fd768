#pragma once
// The whole life of a program with forms, as its main() runs it: the guarded
// application, the termination signals, the start-up, the main form shown,
// the event loop, and the forms freed at the end.
#include <functional>

namespace platform {

// `start` creates the forms (the first one registered is the main form);
// an error it raises goes to the application's error policy and ends the
// program with 1. `finish` frees the forms after the event loop. Returns the
// event loop's result.
int RunProgram(int& argc, char** argv, const std::function<void()>& start, const std::function<void()>& finish);

}  // namespace platform
