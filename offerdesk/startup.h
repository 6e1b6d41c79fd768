#pragma once
// The program's forms, created once each at start in their fixed order and
// registered with the application object; Form1 is the main form.

namespace offerdesk {

// Sets the application title and creates every form (Form1 first).
void CreateForms();
// Destroys them in the reverse order and forgets them.
void DestroyForms();

}  // namespace offerdesk
