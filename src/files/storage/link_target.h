#pragma once
// Where a name that may be a symbolic link leads.

#include <string>

// The file that writing to fileName reaches: fileName itself unless it is a symbolic link, else
// the link's target, followed through further links; the target need not exist. Throws
// EFCreateError (named after fileName) for a loop of links.
std::string FollowLinks(const std::string& fileName);
