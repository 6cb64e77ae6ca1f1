// Another station on the same data file: this test program started again as a second
// process (it runs only OtherStation.Run, told what to do through its environment),
// working in the same folder.
//
//   OtherStation("change", rec::MAIL, pointer, "MAI:FIRSTNAME", "Theirs").finish();
//   OtherStation holder("hold", rec::ZIP);  holder.ready(); ... holder.go(); holder.finish();
//
// Roles: "change" writes `value` into `field` of the record at `pointer`; "delete"
// deletes it; "hold" opens a transaction on the file, tells ready(), and keeps it until
// go(); "read" does the same with a read left unfinished, so that others can begin a
// write but not commit it; "add" adds a record with `value` in `field` in a transaction
// that it commits on go(). "import" and "export" run the names import of the file
// `value` (its one column into the first name) or the names export into it (the first
// names), as the program runs them, on the real clock: ready() once it is set, and on
// go(); it fails when the import did not add every line or a message was shown. A test
// program adds roles of its own with addStationRole(): run once the station is ready and
// told to go, with the `field` and `value` given.
#pragma once

#include <functional>
#include <string>

#include "runtime/value/layout.h"

namespace testing_shell {

using StationRole = std::function<void(const std::string& field, const std::string& value)>;

// Returns once a station (another process, or a thread of this one on a connection of its
// own) waits for the lock of the data file `diskName`, however long the machine takes to
// get it there: by the mark a waiting station holds while it sleeps between its tries.
void untilAStationWaits(const std::string& diskName);
// At static initialisation, so that the other station (the same program) knows it too.
bool addStationRole(const std::string& role, StationRole run);

class OtherStation {
 public:
  OtherStation(const std::string& role, const rt::Layout& file, int pointer = 0, const std::string& field = "",
               const std::string& value = "");
  ~OtherStation();
  OtherStation(const OtherStation&) = delete;
  OtherStation& operator=(const OtherStation&) = delete;

  // Waits (at most 60 s) until the station stands where the test needs it.
  bool ready();
  void go();
  // go() once a station waits for the file's lock, as this test's program does when it
  // writes while the other holds the file: the other lets go while it waits, however
  // long the machine takes to get it there.
  void goOnceWaitedFor();
  // Its exit status: 0 when it did what it was told.
  int finish();

 private:
  int pid_ = -1;
  int fromChild_ = -1, toChild_ = -1;
  std::string diskName_;
};

}  // namespace testing_shell
