#include "files/storage/safe_file_writer.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <vector>

#include "files/storage/file_attributes.h"
#include "files/storage/folder.h"
#include "files/storage/in_place_rewrite.h"
#include "files/storage/link_target.h"
#include "files/storage/new_file.h"
#include "files/storage/replaced_file.h"
#include "files/storage/trash.h"
#include "raster/exceptions.h"

namespace {

// Why a file that cannot be replaced by a new one is not rewritten in place either.
constexpr char TooLongForOtherNames[] =
    "It has other names (hard links), and only a file no longer than the new one can be "
    "rewritten in place safely";

// Other writers that keep replacing the file (this program's take turns, each a few
// milliseconds) are waited for this long.
constexpr auto ChangesWait = std::chrono::seconds(10);

// One attempt at the write, for fileName as its links lead now.
class Attempt {
  public:
    Attempt(const std::string& fileName, std::span<const std::uint8_t> bytes, const TrashRule& rule,
            const FileWriteCalls& calls)
        : fileName_(fileName),
          target_(FollowLinks(fileName)),
          name_(BaseName(target_)),
          folder_(FolderOf(target_)),
          bytes_(bytes),
          rule_(rule),
          calls_(calls) {}

    // False when the name came to lead to another file meanwhile: nothing was changed, and the
    // write is to be tried again.
    bool Run() {
        if (folder_.Error()) Fail(folder_.Error());
        RemoveLeftovers(folder_.Fd());
        if (const int error = old_.Open(folder_.Fd(), name_)) {
            if (error == EAGAIN) return false;
            Fail(error);
        }
        if (!old_.Exists()) return Create();
        if (const int error = old_.Lock()) Fail(error);
        if (!old_.StillNamed(folder_.Fd(), name_)) return false;
        return Replace();
    }

  private:
    [[noreturn]] void Fail(int error) const {
        throw EFCreateError(fileName_, std::strerror(error));
    }

    // The new content, written and synced before it has a name.
    void Write(NewFile& made) const {
        if (WriteAll(made.Fd(), bytes_, calls_) != bytes_.size() || calls_.Sync(made.Fd()) != 0) {
            throw EWriteError();
        }
    }

    void SyncFolder() const {
        if (folder_.Sync() != 0) throw EWriteError();
    }

    bool Create() {
        NewFile made;
        if (const int error = made.Create(folder_.Fd(), 0666)) Fail(error);
        Write(made);
        const int error = made.Name(folder_.Fd(), name_);
        // Another file took the name meanwhile: it is to be replaced as any other.
        if (error == EEXIST) return false;
        if (error) Fail(error);
        SyncFolder();
        return true;
    }

    bool Replace() {
        NewFile made;
        int madeError = old_.Status().st_nlink > 1 ? EMLINK : made.Create(folder_.Fd(), 0600);
        if (!madeError) madeError = TakeAttributes(old_.Fd(), old_.Status(), made.Fd());
        if (madeError) {
            made.Discard();
            return RewriteInPlace(madeError);
        }
        Write(made);
        TrashEntry trash;
        if (!KeepOld(trash, std::nullopt)) return false;
        if (!old_.StillNamed(folder_.Fd(), name_)) {
            trash.Withdraw();
            return false;
        }
        if (const int error = made.Replace(folder_.Fd(), name_)) {
            trash.Withdraw();
            Fail(error);
        }
        SyncFolder();
        return true;
    }

    // The old content to the trash where the rule keeps it, read through the descriptor that
    // was checked; content is the whole of it where it was read already. False when the file
    // changed while it was read, to be tried again; a failure to keep it throws.
    bool KeepOld(TrashEntry& trash, std::optional<std::span<const std::uint8_t>> content) {
        if (!rule_.keepReplaced) return true;
        const bool mayBeDisposable = old_.Size() == rule_.disposableSize && rule_.isDisposable;
        std::vector<std::uint8_t> read;
        if (!content && mayBeDisposable) {
            if (const int error = old_.ReadWhole(read)) {
                if (error == EAGAIN) return false;
                Fail(error);
            }
            content = read;
        }
        if (mayBeDisposable && rule_.isDisposable(*content)) return true;
        if (const int error = trash.Keep(target_, old_.Fd(), content)) Fail(error);
        return true;
    }

    // For a file that a new one cannot replace; why not is madeError.
    bool RewriteInPlace(int madeError) {
        if (old_.Size() > bytes_.size()) {
            if (madeError == EMLINK) throw EFCreateError(fileName_, TooLongForOtherNames);
            Fail(madeError);
        }
        std::vector<std::uint8_t> old;
        if (const int error = old_.ReadWhole(old)) {
            if (error == EAGAIN) return false;
            Fail(error);
        }
        TrashEntry trash;
        if (!KeepOld(trash, old)) return false;
        switch (::RewriteInPlace(old_.Fd(), old, bytes_, calls_)) {
            case InPlaceResult::Done:
                return true;
            case InPlaceResult::Untouched:
                trash.Withdraw();
                throw EWriteError();
            case InPlaceResult::PutBack:
                // The file changed, if only for a moment: its copy stays.
                throw EWriteError();
        }
        return true;
    }

    const std::string& fileName_;
    const std::string target_;
    const std::string name_;
    const OpenFolder folder_;
    const std::span<const std::uint8_t> bytes_;
    const TrashRule& rule_;
    const FileWriteCalls& calls_;
    ReplacedFile old_;
};

}  // namespace

void WriteFileReplacing(const std::string& fileName, std::span<const std::uint8_t> bytes,
                        const TrashRule& rule, const FileWriteCalls& calls) {
    const auto end = std::chrono::steady_clock::now() + ChangesWait;
    while (!Attempt(fileName, bytes, rule, calls).Run()) {
        if (std::chrono::steady_clock::now() > end) {
            throw EFCreateError(fileName, std::strerror(EAGAIN));
        }
    }
}
