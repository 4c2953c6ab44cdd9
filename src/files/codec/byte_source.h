#pragma once
// Random-access reading of a picture's bytes, from a file or from memory, so that the same
// decoder serves the program and the fuzzer.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies up to count bytes from offset; fewer only where the content ends.
    virtual std::size_t ReadAt(std::uint64_t offset, void* into, std::size_t count) = 0;

    // Exactly count bytes from offset, or EReadError.
    void ReadExactly(std::uint64_t offset, void* into, std::size_t count);
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* into, std::size_t count) override;

  private:
    std::span<const std::uint8_t> bytes_;
};
