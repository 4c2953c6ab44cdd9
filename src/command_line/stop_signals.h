#pragma once
// SIGINT, SIGTERM and SIGHUP while exports run without a window. One that comes while an export
// is under way waits until that export is over (its file written whole, or left as it was), so
// that nothing half done remains; one that comes between exports ends the program at once.
// Either way the status is 128 + the signal's number, as a shell reports it.

// Installs the handlers for the rest of the run; a signal ignored from the start (nohup) stays
// ignored.
void HoldStopSignalsDuringExports();

// While one lives, an export is under way and a stop signal waits for it. Without the handlers
// installed it does nothing.
class ExportUnderWay {
  public:
    ExportUnderWay();
    ~ExportUnderWay();
    ExportUnderWay(const ExportUnderWay&) = delete;
    ExportUnderWay& operator=(const ExportUnderWay&) = delete;
};

// The stop signal that came while an export was under way, or 0.
int HeldStopSignal();

// The exit status after a stop signal.
int StopStatus(int signal);
