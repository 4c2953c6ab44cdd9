#include "following/file_follower.h"

#include <QSocketNotifier>
#include <QTimer>
#include <optional>
#include <utility>

#include "toolkit/dispatch.h"

TFileFollower::TFileFollower(TForm*)
    : timer_(std::make_unique<QTimer>()), readAhead_(std::make_unique<QTimer>()) {
    // The settle moment is part of what the user waits for: a coarse timer could add 5 % to it.
    for (QTimer* timer : {timer_.get(), readAhead_.get()}) {
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(true);
    }
    QObject::connect(readAhead_.get(), &QTimer::timeout, [this] {
        // Only ahead of time: a handler under way keeps it for the settled read.
        if (!HandlerRunning()) Dispatch([this] { ReadAhead(); });
    });
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        // Not in the middle of the owner's own work (a dialog, an export): once it is over.
        if (HandlerRunning()) {
            Wait(SettleTime);
        } else {
            Dispatch([this] { Settled(); });
        }
    });
    if (watch_.Fd() >= 0) {
        notices_ = std::make_unique<QSocketNotifier>(watch_.Fd(), QSocketNotifier::Read);
        QObject::connect(notices_.get(), &QSocketNotifier::activated,
                         [this] { Dispatch([this] { static_cast<void>(TakeNotices()); }); });
    }
}

TFileFollower::~TFileFollower() = default;

void TFileFollower::Follow(const std::string& fileName, const FileIdentity& shown) {
    if (fileName != fileName_) {
        fileName_ = fileName;
        watch_.Watch(fileName);
    }
    shown_ = shown;
    failedTries_ = 0;
    pendingFailure_ = nullptr;
    // A save between the owner's read and the watch being in place sent no notice to us.
    if (IdentityOfName(fileName_) != shown_) Wait(SettleTime);
}

void TFileFollower::Stop() {
    fileName_.clear();
    watch_.Clear();
    timer_->stop();
    readAhead_->stop();
    failedTries_ = 0;
    pendingFailure_ = nullptr;
}

void TFileFollower::WrittenByProgram(const std::string& fileName) {
    if (fileName_.empty()) return;
    const std::optional<FileIdentity> written = IdentityOfName(fileName);
    if (written && written == IdentityOfName(fileName_)) shown_ = *written;
}

void TFileFollower::RaisePendingFailure() {
    if (std::exception_ptr failure = std::exchange(pendingFailure_, nullptr)) {
        std::rethrow_exception(failure);
    }
}

void TFileFollower::Wait(std::chrono::milliseconds delay) {
    timer_->start(delay);
}

bool TFileFollower::TakeNotices() {
    if (!watch_.ReadChanges() || fileName_.empty()) return false;
    if (watch_.WriteUnderWay()) lastWrite_ = std::chrono::steady_clock::now();
    // Every change starts the count again: what failed before may be whole now.
    failedTries_ = 0;
    Wait(SettleTime);
    readAhead_->start(SettleTime / 2);
    return true;
}

void TFileFollower::ReadAhead() {
    // Notices waiting mean the file is changing still: its settle moment starts again.
    if (fileName_.empty() || TakeNotices() || watch_.WriteUnderWay() || !OnReadAhead) return;
    if (IdentityOfName(fileName_) == shown_) return;  // nothing new to read
    try {
        OnReadAhead(this);
    } catch (...) {
        // The settled read tries again, and tells.
    }
}

bool TFileFollower::ChangedAgain() {
    return TakeNotices();
}

void TFileFollower::Settled() {
    // Notices may wait behind the timer: the file has stayed unchanged only if none does.
    if (fileName_.empty() || TakeNotices()) return;
    if (watch_.WriteUnderWay()) {
        const auto quiet = std::chrono::steady_clock::now() - lastWrite_;
        if (quiet < WriterPatience) {
            Wait(std::chrono::duration_cast<std::chrono::milliseconds>(WriterPatience - quiet));
            return;
        }
    }
    if (IdentityOfName(fileName_) == shown_) return;  // nothing new: a save of the same content

    std::exception_ptr failure;
    try {
        if (OnChange) OnChange(this);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) return;
    if (++failedTries_ < Tries) {
        Wait(FirstRetryDelay * (1 << (failedTries_ - 1)));
        return;
    }
    failedTries_ = 0;
    pendingFailure_ = failure;
    if (OnFailure) OnFailure(this);
}
