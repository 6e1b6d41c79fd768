/*
 * Runs the program with a setup step that initialises the application and creates its forms, and
 * DestroyForms as teardown.
 */
#include "orderextractor/startup.h"
#include "platform/ui/programrun.h"

int main(int argc, char** argv) {
  return platform::RunProgram(
      argc, argv,
      [] {
        orderextractor::InitApplication();
        orderextractor::CreateForms();
      },
      orderextractor::DestroyForms);
}
