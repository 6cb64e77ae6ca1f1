// The check area's procedures. Other areas reach them by name through the table of
// procedures (shell/procedures.h), never by linking this library.
#pragma once

#include <cstdint>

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

// "Check Register - Printed Checks": the printed checks, to reprint or look up.
void VORNA011();
// "Print Monthly Drafts": the checks with drafts left, to print as numbered checks.
void VORNA012();
// "Enter Search Criteria": the check search (VORNA025) of the register, tagging in its tag
// table, and the draft-day search (VORNA092) of the monthly drafts, tagging in theirs.
// With request 2 each is an update form on the check in the buffer; VORNA092 answers
// kEditFound when the user asked to edit the draft it found, and is called again to do so.
inline constexpr int32_t kEditFound = 11;
void VORNA025();
void VORNA092();
// "Enter Check Information" for a monthly draft: changes (request 2) or deletes (3) it.
void VORNA093();
// The tagged drafts printed as checks: "Enter Starting Check Number:" (VORNA094), whose
// "Continue" prints them (VORNA095), numbered from it.
void VORNA094();
void VORNA095();

// "Select Check Style And Print Check": the style windows of the posting list's "Print
// Taged Checks" (style 1 or 2) and "Print All Checks" (style 1 or three to a page).
void VORNA014();
void VORNA018();
// "Select Check Style And Print Check" of the register's "Reprint Tagged Checks".
void VORNA015();
// The check prints: the tagged checks of the held check's last name in style 1
// (VORNA013) or style 2 (VORNA017); every unprinted check in style 1 (VORNA016) or three
// to a page (VORNA019). Response 1 when the run reached its last check.
void VORNA013();
void VORNA016();
void VORNA017();
void VORNA019();

// The registers of the tagged checks: the check register's printed checks with their memo
// (VORNA024), the monthly drafts' drafts with drafts left (VORNA091).
void VORNA024();
void VORNA091();
// The register's tagged checks printed again as stored, in style 1 (VORNA089) or style 2
// (VORNA090); a check not yet marked printed is marked so.
void VORNA089();
void VORNA090();

// Blank check numbering: "0" for every blank check (VORNA078); "Enter Last Check Number
// Used" (VORNA077), whose OK numbers every blank check after LastCheckNumber (VORNA076).
void VORNA076();
void VORNA077();
void VORNA078();

// "Print Blank Checks ": the blank check stock (BLANK), from which the checks are
// numbered and printed on blank paper.
void VORNA074();
// "Enter Check Information" for a blank check (insert, change, delete).
void VORNA075();

// The blank checks printed whole on blank paper, in first-name order: three to a page
// (VORNA079), one to a page with a register stub (VORNA119) or without (VORNA166).
void VORNA079();
void VORNA119();
void VORNA166();

// A client's check data: edits the check fields of the MAIL buffer its caller (the
// contact form) holds, and writes nothing.
void VORNA080();

}  // namespace checks
