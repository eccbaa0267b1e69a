// The key dispatcher: one key per main-loop pass, looked up in the command table.
#pragma once

namespace zova {
struct Station;
}  // namespace zova

namespace zova::app {

// Takes one key (a key queued by the program first) and acts on it. Returns false when no
// key was waiting.
bool KeyDispatch(Station& st);

}  // namespace zova::app
