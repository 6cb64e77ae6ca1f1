/*
 * Keeps the last pick as three blank-padded texts, replaced together so that no part of an earlier
 * pick remains.
 */
#include "contacts/picked_sponsor.h"

#include "runtime/value/text.h"

namespace contacts {

std::string PickedSponsorLevel(kPickedSponsorWidth, ' ');
std::string PickedSponsorId(kPickedSponsorWidth, ' ');
std::string PickedSponsorName(kPickedSponsorWidth, ' ');

void setPickedSponsor(std::string_view level, std::string_view id, std::string_view name) {
  // A level of "3" becomes the digit and 19 blanks.
  PickedSponsorLevel = rt::padTo(level, kPickedSponsorWidth);
  PickedSponsorId = rt::padTo(id, kPickedSponsorWidth);
  PickedSponsorName = rt::padTo(name, kPickedSponsorWidth);
}

}  // namespace contacts
