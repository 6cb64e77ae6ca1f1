// The contact book's procedures. Other areas reach them by name through the table of
// procedures (shell/procedures.h), never by linking this library.
#pragma once

namespace contacts {

// Puts the procedures below into the table of procedures; called once at program start.
void registerProcedures();

// The client picker: with request 4 it hands the chosen client back in the MAIL buffer
// (shell::handedBack tells whether it did).
void VORNA008();

}  // namespace contacts
