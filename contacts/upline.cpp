/*
 * Climbs a chain of sponsors through the names file's single record buffer. Each read replaces the
 * record that supplies the next sponsor id, so a step must leave its record there. The search
 * keeps the starting record's pointer and reads that record back at the end.
 */
#include "contacts/upline.h"

#include "contacts/highlighted_member.h"
#include "runtime/file/file_error.h"
#include "runtime/value/text.h"
#include "runtime/window/program.h"
#include "shell/file_use.h"
#include "shell/record_update.h"
#include "shell/records/mail.h"
#include "shell/warnings.h"

namespace contacts {
namespace {

// Generations "Search Upline" marks at most.
constexpr int kUplinePasses = 12;

void readFailed(rt::DataFile& mail) {
  if (rt::errorCode() != rt::kRecordNotAvailable) shell::ShowWarningWithText(35, shell::labelWordOf(mail.layout()));
}

}  // namespace

void walkUpline(rt::DataFile& mail, int passes, const std::function<bool(int)>& step) {
  for (int pass = 1; pass <= passes; ++pass) {
    const std::string sponsor = mail.rec.getString(rec::MAI_SPONSORID);
    if (rt::isBlank(sponsor)) return;
    // The key read looks up the id held in the buffer, so the sponsor's id goes there first.
    mail.rec.setString(rec::MAI_IDNUMBER, sponsor);
    if (!mail.get(rec::MAI_KEYIDNUMBER)) return readFailed(mail);
    if (!step(pass)) return;
  }
}

bool writeBack(rt::DataFile& mail) {
  if (mail.put()) return true;
  shell::ShowWarning(31, "Process:View", "Put");
  return false;
}

void searchUpline() {
  shell::ProcedureFiles files{&rec::MAIL};
  files.open();
  rt::DataFile& mail = shell::dataFile(rec::MAIL);
  const int32_t start = highlightedMember();
  if (start == 0 || !mail.getByPointer(start)) {
    // For a start of 0 no read was tried, so the error code says nothing.
    if (start != 0 && rt::errorCode() != rt::kRecordNotAvailable) readFailed(mail);
    else
      rt::message("Highlight the distributor whose upline you want in the names list first, then press "
                  "\"Search Upline\" again.",
                  "Search Upline", rt::MessageIcon::Information);
    files.close();
    return;
  }
  // The walk reads a sponsor before its first step: with A under B under C, B and C are marked but
  // not A.
  walkUpline(mail, kUplinePasses, [&mail](int) {
    mail.rec.setString(rec::MAI_FROMWHAT, "X");
    return writeBack(mail);
  });
  if (!mail.getByPointer(start)) readFailed(mail);
  files.close();
}

}  // namespace contacts
