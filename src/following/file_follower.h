#pragma once
// A non-visual component that follows one file on disk while another program saves it: it tells
// its owner once a change has settled, however the other program saves (rewriting the file in
// place, renaming a new file over it, deleting it and creating it again, writing it in several
// pieces), tries again when the file cannot be read yet, and keeps the last failure for the owner
// to show when it sees fit. The kernel reports every change (NameWatch); nothing is polled.

#include <chrono>
#include <exception>
#include <memory>
#include <string>

#include "files/codec/file_identity.h"
#include "following/name_watch.h"
#include "toolkit/component.h"

class QSocketNotifier;
class QTimer;
class TForm;

class TFileFollower : public TObject {
  public:
    // How long the file must stay unchanged, once a save has closed it, before it is read: long
    // enough for the steps of one save (a new file renamed into place, then its permissions set),
    // short enough to feel instant.
    static constexpr std::chrono::milliseconds SettleTime{100};
    // A program that keeps the file open after writing to it is taken to be done once it has
    // written nothing for this long.
    static constexpr std::chrono::milliseconds WriterPatience{2000};
    // A change that cannot be read is tried this many times, each wait twice the one before.
    static constexpr int Tries = 4;
    static constexpr std::chrono::milliseconds FirstRetryDelay{200};

    explicit TFileFollower(TForm* owner);
    ~TFileFollower() override;

    // Follows fileName from now on (or goes on following it); shown is the identity of its
    // content that the owner now shows. Forgets any failure kept for an earlier change.
    void Follow(const std::string& fileName, const FileIdentity& shown);
    // Follows nothing any more.
    void Stop();
    const std::string& FileName() const { return fileName_; }

    // The program itself has just written fileName: if that is the followed file, its content
    // is the program's own and not a change to follow.
    void WrittenByProgram(const std::string& fileName);

    // For the OnChange handler, between its read and showing what it read: whether the file
    // changed again meanwhile, in which case the follower comes back once that has settled.
    // File times move by the kernel's clock tick, so a save within one tick of the read's
    // start can leave the file's length and times as they were; the kernel's notice still
    // tells it.
    bool ChangedAgain();

    // Throws, once, the failure of the last change that could not be read after every try;
    // returns when none waits.
    void RaisePendingFailure();

    // Halfway through the settle moment, with no write under way: the handler may read the
    // file ahead, so that OnChange finds the picture ready when the file has not changed since
    // (its identity tells). What it reads must never be shown before OnChange; a throw is
    // ignored. Never runs while another handler runs.
    TNotifyEvent OnReadAhead;
    // A change has settled: the handler reads the file and, unless ChangedAgain, shows it and
    // calls Follow with what it read; a throw counts as a failed try. Never runs while another
    // handler runs.
    TNotifyEvent OnChange;
    // A change could not be read after every try; its failure waits in RaisePendingFailure.
    // Following goes on.
    TNotifyEvent OnFailure;

  private:
    // Takes the waiting notices; true, and the settle moment started again, when they tell a
    // change of the followed file.
    bool TakeNotices();
    void Settled();
    void ReadAhead();
    void Wait(std::chrono::milliseconds delay);

    NameWatch watch_;
    std::unique_ptr<QSocketNotifier> notices_;
    std::unique_ptr<QTimer> timer_;
    std::unique_ptr<QTimer> readAhead_;
    std::string fileName_;
    FileIdentity shown_;
    int failedTries_ = 0;
    std::exception_ptr pendingFailure_;
    std::chrono::steady_clock::time_point lastWrite_;
};
