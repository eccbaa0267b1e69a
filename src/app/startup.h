// Start-up, the hooks the lower layers call, and the main loop.
#pragma once
#include <string>
#include <vector>


namespace zova {
struct Station;
}  // namespace zova

namespace zova::app {

// What the command line asks for, besides the platform options.
struct StartOptions {
  std::vector<std::string> switches;  // "/EXT" and "/B" arguments, as given
  std::string display;                // "", or the display type to run as: VGA, EGA, CGA, MONO
};

// The configuration extension and backup request from the "/" switches.
void ParseSwitches(Station& st, const std::vector<std::string>& switches);
// Fills the station's hooks with what the layers below ask of the ones above: the street
// log, the track history, the navigation display and the periodic tick. StartUp does it first.
void InstallHooks(Station& st);
// Runs the start-up sequence. Returns false when the program cannot run (the reason has
// been shown on the screen).
bool StartUp(Station& st, const StartOptions& opt);
// One pass of the main loop; returns true when it did something (a key, a line, a tick).
bool MainLoopPass(Station& st);
// The main loop with its error trap; returns when the program is to end.
void MainLoop(Station& st);

}  // namespace zova::app
