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

}  // namespace contacts
