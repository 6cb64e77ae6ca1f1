// The procedures of cards, labels and reference files, and how they enter the program's
// table of procedures (shell/procedures.h).
#pragma once

namespace cards {

// Puts every procedure below into the table, by its name.
void registerProcedures();

// Zip codes: the look-up (a picker with request 4, which fills the contact's city, state
// and zip), the zip file and its form.
void VORNA101();
void VORNA159();
void VORNA158();
// Telephone area codes: the look-up, the area code file and its form.
void VORNA104();
void VORNA105();
void VORNA106();
// Information texts: the list, its form and the window of the branding record's text.
void VORNA120();
void VORNA121();
void VORNA021();
// Help texts: the list every help button opens, and its form.
void VORNA125();
void VORNA126();
// Web bookmarks: the list by category and its form.
void VORNA147();
void VORNA148();
// The information window with its two web links.
void VORNA167();
// Labels for the names tagged in the names list: the chooser of their kind, and the
// mailing labels by last name and by zip code.
void VORNA026();
void VORNA031();
void VORNA034();

}  // namespace cards
