// The invoices' procedures. Other areas reach them by name through the table of
// procedures (shell/procedures.h).
#pragma once

namespace invoices {

// Puts the procedures below into the table of procedures; called once at program start.
void registerProcedures();

void VORNA046();  // "Browse Invoice Records": the invoice list
void VORNA047();  // the invoice form (insert, change, delete)
void VORNA048();  // "Add Your Company Name": the company list
void VORNA049();  // the invoices tagged in the invoice list, printed
void VORNA050();  // the invoices not printed yet, printed
void VORNA052();  // shipping labels of the tagged invoices
void VORNA053();  // "Invoice Report": the tagged invoices, or all when none is tagged
void VORNA051();  // "Browse the INVENTORY File": the inventory list
void VORNA054();  // "Invoice Memo This Will Print On Invoice"
void VORNA063();  // "Select Company Name For Return Address": the way into the invoices
void VORNA064();  // "Enter Your Company Name": the company form
void VORNA065();  // the inventory form
// The inventory pickers of the invoice form's eight lines, one per line.
void VORNA055();
void VORNA056();
void VORNA057();
void VORNA058();
void VORNA059();
void VORNA060();
void VORNA061();
void VORNA062();

}  // namespace invoices
