#pragma once
// Where the example items are: share/quillmere/examples beside the program's bin folder, in
// an installation and in the build tree alike.

#include <string>

std::string ExamplesFolder();
