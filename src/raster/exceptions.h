#pragma once
// The failures the program reports; their messages are shown to the user as they stand.
// A wrapped failure is nested with std::throw_with_nested; the display shows the innermost
// non-empty message.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Ends an operation silently.
class EAbort : public Exception {
  public:
    EAbort() : Exception("Operation aborted") {}
};

// Pixel memory that cannot be had, or a picture beyond the supported size.
class EOutOfResources : public Exception {
  public:
    EOutOfResources() : Exception("Can't allocate the DIB handle") {}
};

class EStreamError : public Exception {
  public:
    using Exception::Exception;
};

class EReadError : public EStreamError {
  public:
    EReadError() : EStreamError("Stream read error") {}
};

class EWriteError : public EStreamError {
  public:
    EWriteError() : EStreamError("Stream write error") {}
};

// "Cannot open file "<name>". <system text>"
class EFOpenError : public EStreamError {
  public:
    EFOpenError(const std::string& fileName, const std::string& systemText)
        : EStreamError("Cannot open file \"" + fileName + "\". " + systemText) {}
};

// "Cannot create file "<name>". <system text>"
class EFCreateError : public EStreamError {
  public:
    EFCreateError(const std::string& fileName, const std::string& systemText)
        : EStreamError("Cannot create file \"" + fileName + "\". " + systemText) {}
};

// A picture whose content cannot be read ("Bitmap image is not valid", ...).
class EInvalidGraphic : public Exception {
  public:
    using Exception::Exception;
};

// A text that is not a whole decimal number.
class EConvertError : public Exception {
  public:
    using Exception::Exception;
};
