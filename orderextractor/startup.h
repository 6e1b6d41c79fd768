#pragma once
// Program start-up: the application-wide settings and the forms, created in
// the program's order. Tests create the same forms through these.

namespace orderextractor {

// Title, the decoder's allocation limit and the language rows of our own widgets.
void InitApplication();
// The program resources, then Form1, Form_Progress, Form_Depack, Form_Options,
// FunPublic, each registered with the application object.
void CreateForms();
// Frees the forms in reverse order, then the resources.
void DestroyForms();

}  // namespace orderextractor
