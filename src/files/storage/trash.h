#pragma once
// The desktop's trash (the freedesktop.org trash standard): where a file that is about to be
// replaced can be found again.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// An entry in the user's home trash ($XDG_DATA_HOME/Trash, else ~/.local/share/Trash): a copy
// of the file under files/ and its description under info/.
class TrashEntry {
  public:
    TrashEntry() = default;
    TrashEntry(TrashEntry&& other) noexcept;
    TrashEntry& operator=(TrashEntry&& other) noexcept;
    TrashEntry(const TrashEntry&) = delete;
    TrashEntry& operator=(const TrashEntry&) = delete;

    // Puts a copy of the file open as fd (its permission bits and extended attributes with it)
    // into the trash as the file that stood at path. The copy has a file of its own, never
    // shared with a live name, and holds content where that is given (the whole file, read
    // through fd already), else what fd reads. When this returns 0 the copy is complete, its
    // description agrees with it, and both are on the disk; before that neither has a name in
    // the trash, but for the moment between the description and the copy that the standard
    // asks for. Else the system's error code, and nothing is left in the trash.
    int Keep(const std::string& path, int fd,
             std::optional<std::span<const std::uint8_t>> content = std::nullopt);

    bool Kept() const { return !infoFile_.empty(); }
    // Takes the entry out of the trash again, for a replacement that did not touch the file.
    void Withdraw();

  private:
    std::string infoFile_;
    std::string trashedFile_;
};
