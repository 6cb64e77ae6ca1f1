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
// The report of the contacts tagged in the names list (tag table 1); answers 1 when it
// ran to the end, 2 when it was cancelled or found nothing tagged.
void VORNA002();
// The contact form: adds (request 1), changes (2) or deletes (3) the contact in the MAIL
// buffer; answers 1 when it did.
void VORNA003();
// "Dial Phone Numbers": the contact's five numbers, each dialed by its button.
void VORNA004();
// "Additional Notes": the contact's further notes, edited in the caller's MAIL buffer.
void VORNA005();
// The client picker: with request 4 it hands the chosen client back in the MAIL buffer
// (shell::handedBack tells whether it did).
void VORNA008();

// "Contacts": the names with a follow-up date, marked coming, today or past.
void VORNA037();
// "Appointments": the names with an appointment date, marked the same way and as
// morning or afternoon.
void VORNA151();
// The contact and appointment windows: add (request 1), change (2) or delete (3) the
// name in the MAIL buffer, with the follow-up or the appointment tab in front; answer 1
// when they did.
void VORNA066();
void VORNA067();
// The name pickers: every name, to open in VORNA066 or VORNA067, or to add.
void VORNA154();
void VORNA153();
// The clearing of the follow-ups and of the appointments dated before today.
void VORNA155();
void VORNA152();
// The reports of the follow-up list and of the appointments list.
void VORNA070();
void VORNA071();
// ---- The downline ----
// "Browse the Levels File": the members of the downline by level, with their company id
// and downline counts, the company-code search and the genealogy report.
void VORNA085();
// "Genealogy": the members tagged in tag table 22, or every record when none is.
void VORNA086();
// "Close Panel->": the downline panel; the names list starts it in a thread of its own or
// within its own thread.
void VORNA160();
// The sponsor picker: "Select" leaves the highlighted member in the picked-sponsor
// globals (contacts/picked_sponsor.h); it always answers 2.
void VORNA161();
// "Clear View Above": takes every up-line mark off the names file.
void VORNA162();
// The up-line list: the members the up-line searches marked.
void VORNA163();
// "Report For Upline": the marked members printed.
void VORNA164();
// The company-code search, called with request 8: tags or untags the matching members in
// tag table 22 and answers minus their number, or 2.
void VORNA165();

}  // namespace contacts
