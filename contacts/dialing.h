// Dialing a contact's phone numbers from the windows that show them: each of the five
// phone rows has its dial button, which asks the desktop to dial the row's number.
#pragma once

#include <string>

#include "runtime/value/record.h"
#include "runtime/window/window.h"

namespace contacts {

// The name a dial request gives the call: the first name without trailing blanks, one
// blank, the last name, in `width` characters. Made when a window opens on the contact.
std::string nameLine(const rt::Record& mail, size_t width = 40);

// When `control` is one of the window's dial buttons ("?DialHome", "?DialWork",
// "?DialFax", "?DialCell", "?DialBeeper"), dials that row's number as the buffer holds it
// and returns true. The request passes the number as typed, without trailing blanks and
// cut to 59 characters, and the name line, trimmed, as application name (59), called party
// (29) and comment (59); the extension is not passed. A blank number dials nothing; a
// failed request is not reported.
bool dialButton(const rt::Window& window, int control, const rt::Record& mail, const std::string& nameLine);

}  // namespace contacts
