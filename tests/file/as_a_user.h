// Tests of files that cannot be read need the permission bits to count. Run as root (as
// in a container), they would not: while an AsAUser lives, this thread and the threads it
// starts lack the capabilities that let root read and search anything.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace fixture {

class AsAUser {
 public:
  AsAUser() {
    header_.version = _LINUX_CAPABILITY_VERSION_3;
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct dropped[2] = {saved_[0], saved_[1]};
    dropped[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    changed_ = syscall(SYS_capset, &header_, dropped) == 0;
  }
  ~AsAUser() {
    if (changed_) syscall(SYS_capset, &header_, saved_);
  }
  AsAUser(const AsAUser&) = delete;
  AsAUser& operator=(const AsAUser&) = delete;

 private:
  __user_cap_header_struct header_{};
  __user_cap_data_struct saved_[2]{};
  bool changed_ = false;
};

}  // namespace fixture
