// zova: command line -> platform -> station -> start-up and main loop.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "core/errortrap.h"
#include "app/startup.h"
#include "core/station.h"
#include "link/kissport.h"
#include "platform/clock.h"
#include "platform/font.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace fs = std::filesystem;
using namespace zova;

namespace {

// Arguments are read in full before anything is built, so a bad one ends the program with status 2
// and leaves the disk untouched. The display and speaker come next, then the station directory,
// and all of them go with the clock into one Platform that the Station runs on. COM paths, the
// KISS link, fonts and script are set on that Platform before StartUp runs. A failed set-up or
// start returns 1; a main loop that returns and an EndRequested both give 0.
const char* kUsage =
    "usage: zova [--dir DIR] [--headless] [--script FILE|-] [--com1 PATH] [--com2 PATH]\n"
    "            [--com3 PATH] [--com4 PATH] [--kiss] [--kiss-port N]\n"
    "            [--display VGA|EGA|CGA] [--clock-start TIME] [--integer-scale] [/EXT] [/B]\n"
    "       zova --version | --help\n"
    "  --dir DIR      station directory (default $ZOVA_HOME, else ~/.zova); a missing or\n"
    "                 empty one is filled with the maps and files a new station needs\n"
    "  --headless     run without a window (without a display zova ends with a message\n"
    "                 unless this is given)\n"
    "  --integer-scale\n"
    "                 draw the page in whole pixels, so letters keep even strokes\n"
    "                 (F12 in the window switches; F11 is full screen)\n"
    "  --script FILE  keys, waits and snapshots to run (- reads them from standard input)\n"
    "  --comN PATH    the device COMn is (default /dev/ttyS0..3), e.g. --com1 /dev/ttyUSB0,\n"
    "                 or a TCP service: --com1 tcp:HOST:PORT (a network TNC)\n"
    "  --kiss         the TNC speaks KISS (a KISS TNC, or a software modem on tcp:HOST:8001)\n"
    "  --kiss-port N  the KISS TNC's port (radio) the station uses, 0..15 (default 0)\n"
    "  --display T    run as on a display of type T (EGA: 640x200, CGA: 2 colours)\n"
    "  --clock-start TIME\n"
    "                 run the station's clock from TIME on instead of the PC clock's time,\n"
    "                 e.g. 2026-12-23T14:00:00Z (UTC; or an offset such as +02:00); it runs\n"
    "                 on in real time, and local time follows the time zone (TZ)\n"
    "  /EXT           use the configuration CFIG71.EXT;  /B  load BAKS\\BACKUP.BK at start\n"
    "  --version      print the version and end\n";

// A variable that is set but empty counts as unset: with ZOVA_HOME="" and HOME=/home/op the result
// is /home/op/.zova. With neither set, the directory is .zova under the current one.
fs::path DefaultDir() {
  if (const char* h = std::getenv("ZOVA_HOME"); h && *h) return h;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".zova";
  return fs::path(".zova");
}

// Where a new station directory is filled from: $ZOVA_DATA; else the data installed beside
// the program (ZOVA_INSTALLED_DATA, relative to the folder the binary is in, so an installed
// tree can be moved); else the source tree's data/ (a binary run from its build folder).
fs::path DataDir() {
  // Taken as given, without the check for a directory that the installed path gets below.
  if (const char* d = std::getenv("ZOVA_DATA"); d && *d) return d;
  std::error_code ec;
#ifdef ZOVA_INSTALLED_DATA
  // On Linux this link names the running binary, however it was started. Where it can't be read,
  // ec is set and the installed data is passed over.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // For a binary in /opt/z/bin and a setting of ../share/z this gives /opt/z/bin/../share/z,
    // which lexically_normal turns into /opt/z/share/z.
    const fs::path installed = self.parent_path() / ZOVA_INSTALLED_DATA;
    if (fs::is_directory(installed, ec)) return installed.lexically_normal();
  }
#endif
#ifdef ZOVA_DATA_DIR
  return ZOVA_DATA_DIR;
#else
  return "data";
#endif
}

// True for a path that doesn't exist and for a folder without entries. A plain file is not empty,
// so main gets to its "is not a folder" message instead of trying to fill it.
bool Empty(const fs::path& p) {
  std::error_code ec;
  return !fs::exists(p, ec) || (fs::is_directory(p, ec) && fs::directory_iterator(p, ec) == fs::directory_iterator());
}

}  // namespace

int main(int argc, char** argv) {
  fs::path dir = DefaultDir();
  bool headless = false;
  std::string scriptPath;
  // Indexed by the COM number itself, 1 to 4; element 0 stays unused.
  std::array<std::string, 5> com;
  bool kiss = false;
  int kissPort = 0;
  app::StartOptions opt;
  std::optional<double> clockStart;
  platform::WindowOptions window;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves i on to the value, so the loop doesn't read it again as an option. Whatever comes next
    // is taken, even if it begins with "--"; when nothing does, the program ends here with 2.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "zova: " << name << " needs a value\n" << kUsage;
        std::exit(2);
      }
      return argv[++i];
    };
    // An option given twice keeps its last value. --comN must be exactly six characters with a
    // digit from 1 to 4, so --com5 ends up as an unknown argument. Anything that starts with "/"
    // is collected as a switch for StartUp.
    if (a == "--dir") dir = value("--dir");
    else if (a == "--headless") headless = true;
    else if (a == "--integer-scale") window.integerScale = true;
    else if (a == "--script") scriptPath = value("--script");
    else if (a.size() == 6 && a.compare(0, 5, "--com") == 0 && a[5] >= '1' && a[5] <= '4') com[a[5] - '0'] = value(a.c_str());
    else if (a == "--display") opt.display = value("--display");
    else if (a == "--clock-start") {
      std::string why;
      clockStart = platform::ParseClockStart(value("--clock-start"), &why);
      if (!clockStart) {
        std::cerr << "zova: --clock-start " << why << "\n";
        return 2;
      }
    }
    else if (a == "--kiss") kiss = true;
    else if (a == "--kiss-port") {
      std::string v = value("--kiss-port");
      // Two digits at most keep std::stoi from throwing. "7" gives 7; "-1", "007" and an empty
      // value give -1; "16" passes here and fails the range test below.
      bool digits = !v.empty() && v.size() <= 2 &&
                    std::all_of(v.begin(), v.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
      kissPort = digits ? std::stoi(v) : -1;
      if (kissPort < 0 || kissPort > 15) {
        std::cerr << "zova: --kiss-port takes 0..15\n" << kUsage;
        return 2;
      }
      // Naming the KISS port is enough; --kiss need not be given as well.
      kiss = true;
    }
    else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (a == "--version") {
      std::cout << "zova " << kVersion << "\n";
      return 0;
    } else if (!a.empty() && a[0] == '/') opt.switches.push_back(a);
    else {
      std::cerr << "zova: unknown argument " << a << "\n" << kUsage;
      return 2;
    }
  }
  // So "ega" works like "EGA". The cast to unsigned char is needed because toupper is undefined
  // for negative char values.
  for (auto& c : opt.display) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  // The window first: without a display nothing is set up (headless only when told).
  std::unique_ptr<platform::Display> display;
  std::unique_ptr<platform::Speaker> speaker;
  if (!headless) {
    std::string msg;
    display = platform::MakeSdlDisplay(&msg, window);
    if (!display) {
      std::cerr << "zova: " << msg << "\n";
      return 1;
    }
    speaker = platform::MakeSdlSpeaker();
  } else {
    display = platform::MakeHeadlessDisplay();
    speaker = std::make_unique<platform::Speaker>();
  }
  // A new station directory starts with the maps and files a station needs.
  if (Empty(dir)) {
    std::string msg;
    // Reached only for a missing or empty directory: one with even a single entry is left as it
    // is.
    if (!platform::StationDir::FillFrom(dir, DataDir(), &msg)) {
      std::cerr << "zova: cannot set up the station directory " << dir << ": " << msg << "\n"
                << "Give a writable folder with --dir, or set ZOVA_HOME.\n";
      return 1;
    }
  } else if (!fs::is_directory(dir)) {
    std::cerr << "zova: " << dir << " is not a folder. Give the station directory with --dir.\n";
    return 1;
  }

  auto clock = clockStart ? std::make_unique<platform::RealClock>(*clockStart) : std::make_unique<platform::RealClock>();
  // Takes over the clock, speaker and display. It is declared before the station, which uses it,
  // and so is destroyed after it.
  platform::Platform plat(std::move(clock), std::move(speaker), dir, std::move(display));
  for (int n = 1; n <= 4; ++n)
    if (!com[n].empty()) plat.comPath[n] = com[n];
  // A KISS TNC: the TNC-2 interpreter inside the program talks to it in the text TNC's place.
  if (kiss)
    plat.SetTncLink([&plat, kissPort](std::unique_ptr<platform::ComPort> device) -> std::unique_ptr<platform::ComPort> {
      // KissPort takes ownership of the device it wraps. The lambda holds plat by reference for
      // its clock, so it must not be called once plat is gone.
      return std::make_unique<link::KissPort>(std::move(device), plat.clock(), kissPort);
    });

  std::string msg;
  // A missing font doesn't stop the start. Each message is printed before the next load, which
  // writes to the same string.
  auto f14 = platform::Font::LoadConsoleFont(14, &msg);
  if (!f14) std::cerr << "zova: " << msg << " (text is kept but not drawn)\n";
  auto f8 = platform::Font::LoadConsoleFont(8, &msg);
  if (!f8) std::cerr << "zova: " << msg << "\n";
  plat.screen.SetFonts(f14, f8);

  if (!scriptPath.empty()) {
    auto script = platform::Script::Open(scriptPath, &msg);
    if (!script) {
      std::cerr << "zova: " << msg << "\n";
      return 2;
    }
    plat.SetScript(std::move(script));
  }

  platform::CatchEndSignals();
  auto st = std::make_unique<Station>(plat);
  // The outer try spans start-up, the error trap, the wait and the main loop, so an EndRequested
  // from any of them ends with 0. The inner one takes IoError from StartUp alone.
  try {
    bool started = false;
    try {
      started = app::StartUp(*st, opt);
    } catch (const platform::IoError& e) {
      // A device or file failed during start-up: the trap shows it; unless it is fatal the
      // station goes on with what did start, as it would after the same error later on.
      started = ErrorTrap(*st, e.code()) != TrapAction::End;
    }
    if (!started) {
      // The reason is on the screen; give the operator a moment to read it in a window.
      if (!headless) st->plat.Wait(4);
      std::cerr << "zova: cannot start:\n";
      std::string dump = st->scr().TextDump(st->scr().VisiblePage());
      for (size_t at = 0; at < dump.size();) {
        // For a last line without a line end, end is npos; end - at is then larger than what is
        // left, and substr stops at the end of the text.
        size_t end = dump.find('\n', at);
        std::string line = dump.substr(at, end - at);
        // Blank screen lines are dropped and the padding on the right is cut, while the indent on
        // the left stays.
        if (line.find_first_not_of(' ') != std::string::npos)
          std::cerr << line.substr(0, line.find_last_not_of(' ') + 1) << "\n";
        // npos + 1 would wrap to 0 and start the dump over without end, hence the separate case.
        at = end == std::string::npos ? dump.size() : end + 1;
      }
      return 1;
    }
    app::MainLoop(*st);
  } catch (const platform::EndRequested&) {
    // The script ended or the window was closed.
  }
  return 0;
}
