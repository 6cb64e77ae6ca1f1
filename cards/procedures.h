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
// Business cards: the list "Printing Menu", the card form and the clearing of the file.
void VORNA107();
void VORNA108();
void VORNA111();
// The card prints: styles 1 to 7 and the return-address labels.
void VORNA109();
void VORNA112();
void VORNA113();
void VORNA115();
void VORNA116();
void VORNA117();
void VORNA118();
void VORNA114();
// The shipping labels and the envelopes of the tagged names, printed after a company
// pick of the invoices (VORNA102, VORNA072) set the return address.
void VORNA103();
void VORNA073();

}  // namespace cards
