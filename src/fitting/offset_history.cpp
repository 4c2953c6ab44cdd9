/*
 * Stores the offsets in one vector, with current_ marking the one shown. Record rewrites the open
 * run's step in place, while Undo and Redo only move current_.
 */
#include "fitting/offset_history.h"

TOffsetHistory::TOffsetHistory(TPoint loaded) : offsets_{loaded} {}

void TOffsetHistory::Record(TPoint offset, TOffsetRun run) {
    if (run_ != run) {
        if (offset == offsets_[current_]) return;
        run_ = run;
        runStart_ = current_;
    }
    // From [A], a Right run recording B and then C gives [A,B] and then [A,C]. Recording A again
    // leaves just [A].
    offsets_.resize(runStart_ + 1);
    if (offset != offsets_[runStart_]) offsets_.push_back(offset);
    current_ = offsets_.size() - 1;
}

void TOffsetHistory::EndRun() {
    run_.reset();
}

std::optional<TPoint> TOffsetHistory::Undo() {
    EndRun();
    if (current_ == 0) return std::nullopt;
    return offsets_[--current_];
}

std::optional<TPoint> TOffsetHistory::Redo() {
    EndRun();
    if (current_ + 1 == offsets_.size()) return std::nullopt;
    return offsets_[++current_];
}
