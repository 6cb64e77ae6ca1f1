// A station printing: a report procedure run in a program of its own on the real clock,
// as a user starts it at the same moment as another station ("Print Report" in the
// destination window, OK to every message). The pages go to a stand-in printer that keeps
// them. Used as a role of the other station (tests/shell/other_station.h), so that two
// real processes print from the same files at once.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testing_shell {

struct StationPrint {
  std::vector<std::string> texts;     // every text of every page printed, in page order
  std::vector<std::string> messages;  // "Caption: text" of each message shown
};

// Runs the registered procedure `procedure`.
StationPrint printAsAStation(const std::string& procedure);

// The run written to a file and read back: how the other station hands it over.
void writeStationPrint(const StationPrint& print, const std::string& path);
StationPrint readStationPrint(const std::string& path);

// How many times each text that `item` accepts stands on the pages.
std::map<std::string, int> timesPrinted(const StationPrint& print, const std::function<bool(const std::string&)>& item);

// The count that the station's closing message gives of the `records` ("checks") that it
// left out because the other station printed them, under `caption`; 0 when it said
// nothing, -1 when it said anything else.
int leftOutSaid(const StationPrint& print, const std::string& caption, const std::string& records);
// Every message the station showed, a line each, for a failure to name.
std::string messagesShown(const StationPrint& print);

}  // namespace testing_shell
