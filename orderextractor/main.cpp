#include "orderextractor/startup.h"
#include "platform/programrun.h"

int main(int argc, char** argv) {
  return platform::RunProgram(
      argc, argv,
      [] {
        orderextractor::InitApplication();
        orderextractor::CreateForms();
      },
      orderextractor::DestroyForms);
}
