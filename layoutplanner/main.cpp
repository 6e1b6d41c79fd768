/*
 * Hands start-up and teardown to platform::RunProgram: initialise the application and create the
 * forms, and later destroy them.
 */
#include "layoutplanner/startup.h"
#include "platform/ui/programrun.h"

int main(int argc, char** argv) {
  return platform::RunProgram(
      argc, argv,
      [] {
        layoutplanner::InitApplication();
        layoutplanner::CreateForms();
      },
      layoutplanner::DestroyForms);
}
