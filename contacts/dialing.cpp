/*
 * Finds the pressed dial button in a table of rows and sends that row's number to the desktop
 * together with the contact's name.
 */
#include "contacts/dialing.h"

#include "runtime/platform/platform.h"
#include "runtime/value/text.h"
#include "shell/records/mail.h"

namespace contacts {
namespace {

struct PhoneRow {
  const char* button;
  const rt::Field* number;
};

constexpr PhoneRow kRows[] = {
    {"?DialHome", &rec::MAI_HOMEPHONE}, {"?DialWork", &rec::MAI_WORKPHONE}, {"?DialFax", &rec::MAI_FAX},
    {"?DialCell", &rec::MAI_CELLPHONE}, {"?DialBeeper", &rec::MAI_BEEPER},
};

// Clips again after cutting, because the cut can end on a blank: "Ann Lee" cut to 4 gives "Ann".
std::string cut(std::string_view text, size_t most) { return std::string(rt::clip(text.substr(0, most))); }

}  // namespace

std::string nameLine(const rt::Record& mail, size_t width) {
  const std::string first(rt::clip(mail.getString(rec::MAI_FIRSTNAME)));
  return rt::padTo(first + " " + mail.getString(rec::MAI_LASTNAME), width);
}

bool dialButton(const rt::Window& window, int control, const rt::Record& mail, const std::string& nameLine) {
  for (const PhoneRow& row : kRows) {
    if (control == 0 || window.byEquate(row.button) != control) continue;
    const std::string name(rt::clip(nameLine));
    // A name of 35 characters goes out whole in the two 59-character places, but only its first 29
    // reach the called party.
    rt::platform::dialNumber({cut(rt::clip(mail.getString(*row.number)), 59), cut(name, 59), cut(name, 29),
                              cut(name, 59)});
    return true;
  }
  return false;
}

}  // namespace contacts
