/*
 * Keeps one record pointer for the whole program, 0 until one is published.
 */
#include "contacts/highlighted_member.h"

namespace contacts {
namespace {

int32_t gHighlighted = 0;

}  // namespace

void publishHighlightedMember(int32_t pointer) { gHighlighted = pointer; }

int32_t highlightedMember() { return gHighlighted; }

}  // namespace contacts
