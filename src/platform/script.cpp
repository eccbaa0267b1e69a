// The control script reader and runner.
#include "platform/script.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/keys.h"
#include "platform/platform.h"
#include "platform/speaker.h"

namespace zova::platform {

// Feeds script lines to the program without ever blocking it. Step takes one line at a time from
// NextLine into current_ and gives it to Run, which acts on the Platform; a command that must wait
// stays in current_ and is tried again on the next Step, so no later line overtakes it. startedAt_
// is -1 until such a command is first tried, then holds its start, from which SecondsToNext works
// out how long the caller may sleep.
double MonotonicSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::unique_ptr<Script> Script::Open(const std::string& path, std::string* message) {
  std::unique_ptr<Script> s(new Script());
  if (path == "-") {
    s->fromStdin_ = true;
    int fl = fcntl(0, F_GETFL);
    // Without this, the read in NextLine would hold up the whole program until a line is typed.
    if (fl >= 0) fcntl(0, F_SETFL, fl | O_NONBLOCK);
    return s;
  }
  s->file_.open(path, std::ios::binary);
  if (!s->file_) {
    if (message) *message = "Cannot read the script " + path;
    return nullptr;
  }
  return s;
}

// The flag sits on the open file description, which the shell may share, so it would outlive this
// process.
Script::~Script() {
  if (fromStdin_) {
    int fl = fcntl(0, F_GETFL);
    if (fl >= 0) fcntl(0, F_SETFL, fl & ~O_NONBLOCK);
  }
}

bool Script::NextLine(std::string& line) {
  if (!fromStdin_) {
    if (eof_) return false;
    if (!std::getline(file_, line)) {
      eof_ = true;
      return false;
    }
  } else {
    // One read may bring several lines or part of one: after "key a\nke" this returns "key a" and
    // keeps "ke" for later.
    for (;;) {
      size_t nl = inBuf_.find('\n');
      if (nl != std::string::npos) {
        line = inBuf_.substr(0, nl);
        inBuf_.erase(0, nl + 1);
        break;
      }
      if (eof_) {
        if (inBuf_.empty()) return false;
        // A last line without a newline still counts.
        line.swap(inBuf_);
        inBuf_.clear();
        break;
      }
      char buf[4096];
      ssize_t n = read(0, buf, sizeof buf);
      if (n > 0) {
        inBuf_.append(buf, static_cast<size_t>(n));
      } else if (n == 0) {
        eof_ = true;
      } else if (errno == EINTR) {
        continue;
      } else {
        if (errno != EAGAIN && errno != EWOULDBLOCK) eof_ = true;
        return false;  // nothing more yet
      }
    }
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

bool WriteAtomic(const std::string& path, const std::string& data) {
  std::string tmp = path + ".part";
  {
    // The inner block closes the file before the rename; the flush brings out write errors while
    // they can still be reported.
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << data;
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace

// Runs one command line; returns false when it has to wait.
bool Script::Run(Platform& p, const std::string& raw, bool idle, double now) {
  std::string line = raw;
  size_t lead = line.find_first_not_of(" \t");
  if (lead == std::string::npos || line[lead] == '#') return true;
  line.erase(0, lead);
  size_t sp = line.find(' ');
  std::string cmd = line.substr(0, sp);
  // Only the first space separates, so "type  A" types a blank and then A.
  std::string arg = sp == std::string::npos ? "" : line.substr(sp + 1);
  for (auto& c : cmd) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  if (cmd == "key") {
    // "key  " (a blank argument) is the space bar.
    std::string name = arg.empty() ? "" : (Trim(arg).empty() ? std::string(" ") : Trim(arg));
    auto k = keys::FromName(name);
    if (k) p.TypeAhead(*k);
    else errors_ += "unknown key: " + arg + "\n";
    return true;
  }
  if (cmd == "type") {
    for (char c : arg) p.TypeAhead(std::string(1, c));
    p.TypeAhead(std::string(1, keys::kEnter));
    return true;
  }
  if (cmd == "wait") {
    if (startedAt_ < 0) startedAt_ = now;
    // Text that is no number gives 0, which ends the wait at once. Started at 100, "wait 2.5" is
    // done from 102.5 on.
    double s = std::atof(arg.c_str());
    return now - startedAt_ >= s;
  }
  if (cmd == "snap" || cmd == "text" || cmd == "tones") {
    if (startedAt_ < 0) startedAt_ = now;
    // idle was worked out before this Step, and commands run since may have queued keys, hence the
    // fresh KeyWaiting.
    if (!(idle && !p.KeyWaiting()) && now - startedAt_ < 10) return false;
    std::string file = Trim(arg);
    // Without a file name the command only waits for the program to catch up.
    if (file.empty()) return true;
    if (cmd == "snap") {
      if (!p.screen.WritePng(file)) errors_ += "cannot write " + file + "\n";
    } else if (cmd == "tones") {
      // Every tone the speaker was given so far, one "frequency ticks" a line.
      std::string list;
      for (const Tone& t : p.speaker().Played()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g %g\n", t.frequency, t.ticks);
        list += buf;
      }
      if (!WriteAtomic(file, list)) errors_ += "cannot write " + file + "\n";
    } else {
      if (!WriteAtomic(file, p.screen.TextDump(p.screen.VisiblePage())))
        errors_ += "cannot write " + file + "\n";
    }
    return true;
  }
  if (cmd == "quit") {
    quit_ = finished_ = true;
    return true;
  }
  errors_ += "unknown script command: " + raw + "\n";
  return true;
}

void Script::Step(Platform& p, bool idle) {
  double now = MonotonicSeconds();
  while (!finished_) {
    if (!current_) {
      std::string line;
      if (!NextLine(line)) {
        // After a read error the buffer may still hold a partial line; the next Step runs it
        // before the script ends.
        if (eof_ && (!fromStdin_ || inBuf_.empty())) finished_ = true;
        return;
      }
      current_ = line;
      startedAt_ = -1;
    }
    if (!Run(p, *current_, idle, now)) return;
    current_.reset();
  }
}

double Script::SecondsToNext() const {
  if (!current_ || startedAt_ < 0) return 1e9;
  double now = MonotonicSeconds();
  std::string c = *current_;
  size_t lead = c.find_first_not_of(" \t");
  if (lead != std::string::npos && c.compare(lead, 4, "wait") == 0) {
    double s = std::atof(c.c_str() + lead + 4);
    return std::max(0.0, startedAt_ + s - now);
  }
  // The 10 must match the limit in Run. It is the latest moment; an idle program gets its snapshot
  // sooner.
  return std::max(0.0, startedAt_ + 10 - now);
}

}  // namespace zova::platform
