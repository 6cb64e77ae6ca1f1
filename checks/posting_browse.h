// The posting list of unprinted checks (VORNA006) as a class, so that its benchmark can
// watch what it reads; the program runs it through VORNA006 only.
#pragma once

#include "checks/check_lists.h"
#include "runtime/value/decimal.h"

namespace checks {

class PostingBrowse : public CheckList {
 public:
  PostingBrowse();

 protected:
  void windowOpened() override;
  // Every full refresh and every return from the check form.
  void listReloaded() override { addUpAmounts(); }
  void otherEvent(const rt::Event& e) override;

 private:
  void addUpAmounts();

  rt::Decimal total_;
};

}  // namespace checks
