/*
 * Gives tests a file's status, runs an action in a forked child (optionally dropped to the user
 * nobody) whose text comes back through a pipe, and places a file so that replacing it must go one
 * of three ways. ContentOf reads a private data home's trash and checks that its files and
 * descriptions pair up.
 */
#include "storage/storage_fixture.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

struct stat StatusOf(const std::string& name) {
    struct stat s {};
    // The result of stat is not checked, so a missing file yields the zeroed struct.
    stat(name.c_str(), &s);
    return s;
}

std::string InChild(const std::function<std::string()>& action, bool asNobody) {
    int out[2];
    if (pipe(out) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(out[0]);
        // Groups are cleared and the group is set before the user, because once the process is
        // nobody it can no longer change its groups.
        const bool dropped =
            !asNobody || (setgroups(0, nullptr) == 0 && setgid(Nobody) == 0 && setuid(Nobody) == 0);
        const std::string result = dropped ? action() : "cannot become nobody";
        [[maybe_unused]] const ssize_t n = write(out[1], result.data(), result.size());
        // _exit ends the child without running the atexit handlers or flushing the stdio buffers
        // it shares with the parent.
        _exit(0);
    }
    // The parent's write end must be closed, or the read below never sees end of file.
    close(out[1]);
    std::string result;
    char chunk[256];
    for (ssize_t n; (n = read(out[0], chunk, sizeof chunk)) > 0;) result.append(chunk, n);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal, or one that ends other than by exiting, gives "crashed" whatever
    // it wrote.
    return WIFEXITED(status) ? result : "crashed";
}

std::string AsNobody(const std::function<std::string()>& action) {
    // Only root can become nobody.
    return geteuid() == 0 ? InChild(action, true) : action();
}

SharedFolder::SharedFolder() {
    // 0755 lets nobody enter and read the folder.
    chmod(Path().c_str(), 0755);
}

const std::pair<const char*, Way> Ways[3] = {{"new file", Way::NewFile},
                                             {"other name", Way::OtherName},
                                             {"read-only folder", Way::ReadOnlyFolder}};

Placed::Placed(Way way, const std::vector<std::uint8_t>& content)
    : name(folder.Write("item.bmp", content)) {
    // A hard link, so the file then has two names and a link count of 2.
    if (way == Way::OtherName) link(name.c_str(), (folder.Path() + "/copy.bmp").c_str());
    if (way == Way::ReadOnlyFolder) readOnly.emplace(folder.Path());
}

TrashContent ContentOf(const PrivateDataHome& dataHome) {
    TrashContent content;
    const std::vector<std::string> files = dataHome.TrashedFiles();
    std::vector<std::string> described = dataHome.TrashInfos();
    // sizeof counts the terminator, so this cuts the 10 characters of ".trashinfo":
    // "a.bmp.trashinfo" (15) becomes "a.bmp" (5).
    for (std::string& info : described) info.resize(info.size() - sizeof ".trashinfo" + 1);
    // Stripping changes the order: "x.bmp.2.trashinfo" sorts before "x.bmp.trashinfo", but "x.bmp"
    // sorts before "x.bmp.2".
    std::sort(described.begin(), described.end());
    content.matched = files == described;
    for (const std::string& name : files) {
        content.files.push_back(ReadWholeFile(dataHome.Trash() + "/files/" + name));
    }
    return content;
}
