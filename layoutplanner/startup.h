#pragma once
// Program start-up: the application title and the forms, created in the
// program's order. Tests create the same forms through these.

namespace layoutplanner {

// The application title.
void InitApplication();
// The program resources, then Form1, FunPublic, Form_Color, Form_Import,
// Form_PageLayout, Form_ErrorList, each registered with the application object.
void CreateForms();
// Frees the forms in reverse order, then the resources.
void DestroyForms();

}  // namespace layoutplanner
