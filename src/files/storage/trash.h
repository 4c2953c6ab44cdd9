#pragma once
// The desktop's trash (the freedesktop.org trash standard): where a file that is about to
// be replaced can be found again.

#include <string>

// An entry in the user's home trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash): the
// file under files/ and its description under info/.
class TrashEntry {
  public:
    TrashEntry() = default;
    TrashEntry(TrashEntry&& other) noexcept;
    TrashEntry& operator=(TrashEntry&& other) noexcept;
    TrashEntry(const TrashEntry&) = delete;
    TrashEntry& operator=(const TrashEntry&) = delete;

    // Puts a copy of the file, open for reading as fd, into the trash as the file that stood at
    // path. mayLink: the file keeps its content from now on (it is about to be replaced by
    // another), so the trash may share it through a hard link instead of copying its bytes.
    // An empty entry where no trash can take it.
    static TrashEntry Keep(const std::string& path, int fd, bool mayLink);

    bool Kept() const { return !infoFile_.empty(); }
    // Takes the entry out of the trash again, for a replacement that did not happen.
    void Withdraw();

  private:
    std::string infoFile_;
    std::string trashedFile_;
};
