#pragma once

// Every path that quits the program on its own (the tray's "退出", the close
// choice, the update dialogs) ends the process here: at once, with the given
// status, without returning to the event loop, so neither the window nor the
// application object is destroyed.
//
// Tests replace the ending with a function that records the status and
// returns; a caller therefore returns right after calling endProcess.
using ProcessEndFunction = void (*)(int status);

void endProcess(int status);

// Returns the function replaced; nullptr puts the real ending back.
ProcessEndFunction setProcessEndFunction(ProcessEndFunction function);
