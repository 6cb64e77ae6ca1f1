// The check area's procedures. Other areas reach them by name through the table of
// procedures (shell/procedures.h), never by linking this library.
#pragma once

namespace checks {

// Puts the procedures below into the table of procedures; called once at program start.
void registerProcedures();

// "Post Checks To Print": the unprinted checks with their total; tags them for printing.
void VORNA006();
// "Enter Check Information": the check form (insert, change, delete).
void VORNA007();
// "Select The Pay To": the payees; with request 4 it hands the chosen payee back in the
// PAYEE buffer, with response 1 for "&Select".
void VORNA009();
// "Enter The Pay To Name For Check": the payee form.
void VORNA010();
// "Monthly Draft Information": the clients with a draft day; with request 4 it hands the
// chosen (on "Close" the highlighted) client back in the MAIL buffer.
void VORNA020();

}  // namespace checks
