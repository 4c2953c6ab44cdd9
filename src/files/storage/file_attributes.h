#pragma once
// What a file keeps besides its bytes when another file takes its place, as a copy that keeps
// everything (`cp --preserve=all`) keeps it.

#include <sys/stat.h>

// Gives the file open as to the owner, group, permission bits and extended attributes (the
// access control list among them) of the file open as from, whose status is old. 0, or the
// system's error code where the owner, group or permission bits cannot be given; an extended
// attribute that the file system or the process's rights refuse is left out, as such a copy
// leaves it out.
int TakeAttributes(int from, const struct stat& old, int to);

// The extended attributes alone, and an access control list that the new file took from its
// folder but the old one did not have taken away.
void CopyExtendedAttributes(int from, int to);
