#pragma once
// The offsets the item has had since its load, as steps to go back and forth through. Changes
// made one after another by the same run (steps in one direction, one drag) are one step.

#include <cstddef>
#include <optional>
#include <vector>

#include "raster/geometry.h"

enum class TOffsetRun { Left, Right, Up, Down, Drag };

class TOffsetHistory {
  public:
    // Starts with the offset the load placed the item at: nothing to undo or redo.
    explicit TOffsetHistory(TPoint loaded);

    // The offset after a change. It joins the step before when that step was made by the same
    // run with nothing else between; otherwise it makes a step of its own from the offset shown
    // now, and the steps that Redo would have gone to are dropped. A run back where it began
    // leaves no step, and a change that moved nothing changes nothing.
    void Record(TPoint offset, TOffsetRun run);
    // The next change makes a step of its own, even in the same run.
    void EndRun();

    // The offset one step back or forward, or nothing at either end; either ends the run.
    std::optional<TPoint> Undo();
    std::optional<TPoint> Redo();

  private:
    std::vector<TPoint> offsets_;  // the loaded offset, then the end of each step
    std::size_t current_ = 0;      // the step shown now
    std::optional<TOffsetRun> run_;
    std::size_t runStart_ = 0;  // the step the run began from
};
