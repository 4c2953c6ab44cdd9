#pragma once
// SIGINT, SIGTERM and SIGHUP close the main form as its close button does, once no handler
// runs: a Save under way completes (or fails and says so) first, and a dialog or message box
// that a handler waits on is closed as its Cancel or OK would close it.

// Call once the main form is made and before the message loop; a signal ignored from the start
// (nohup) stays ignored.
void CloseMainFormOnStopSignals();
