// The contact book's procedures. Other areas reach them by name through the table of
// procedures (shell/procedures.h), never by linking this library.
#pragma once

namespace contacts {

// Puts the procedures below into the table of procedures; called once at program start.
void registerProcedures();

// "Names And Information": the names list from which the contact book and the other
// areas start; answers 2.
void VORNA001();
// The contact update and search form: requests 1 to 3 go on to the contact form; with
// request 8 the search by example over the names, answering minus the number of contacts
// tagged or untagged, else 2.
void VORNA023();
// The client picker: with request 4 it hands the chosen client back in the MAIL buffer
// (shell::handedBack tells whether it did).
void VORNA008();

}  // namespace contacts
