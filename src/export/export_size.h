#pragma once
// The size of the exported picture, which is also the size of every body image: the window marks
// it beside the view and follows the cursor no further right than it reaches.

constexpr int ExportWidth = 260;
constexpr int ExportHeight = 237;
