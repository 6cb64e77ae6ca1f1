// The sponsor picked last in the sponsor picker: the member's level as decimal text, id
// and name line, 20 characters each, blank at program start. The picker sets them; the
// contact form takes them over into a new distributor's sponsor, level and sponsor id.
// Shared by every program thread: threads run program code one at a time, under the
// runtime's baton, so they need no lock.
#pragma once

#include <string>
#include <string_view>

namespace contacts {

inline constexpr size_t kPickedSponsorWidth = 20;

extern std::string PickedSponsorLevel;
extern std::string PickedSponsorId;
extern std::string PickedSponsorName;

// Sets all three, each cut or blank-padded to 20 characters.
void setPickedSponsor(std::string_view level, std::string_view id, std::string_view name);

}  // namespace contacts
