#pragma once
// How the metafile reader ends: its exit statuses, as the reader sets them and the decoder that
// runs it reads them.

namespace MetafileReaderStatus {
constexpr int Drawn = 0;
constexpr int NotValid = 1;        // not a metafile that can be drawn
constexpr int OutOfResources = 2;  // memory that cannot be had
}  // namespace MetafileReaderStatus
