/*
 * Reads an item file again and again until a read sees the same file identity at its end as at its
 * opening, both through the open handle and by its name. Each attempt catches any exception, so
 * the identity check runs whatever the read did.
 */
#include "files/codec/stable_item_read.h"

#include <exception>
#include <optional>

#include "files/codec/file_source.h"
#include "files/codec/item_reader.h"
#include "raster/exceptions.h"

StableItemRead ReadStableItemFile(const std::string& fileName, const PictureDecoders& decoders,
                                  int tries) {
    for (int attempt = 1;; ++attempt) {
        FileSource source(fileName);
        std::optional<TBitmap32> picture;
        std::exception_ptr failure;
        try {
            picture.emplace(ReadItem(source, fileName, decoders));
        } catch (...) {
            failure = std::current_exception();
        }
        const FileIdentity opened = source.OpenedIdentity();
        const bool unchanged =
            source.CurrentIdentity() == opened && IdentityOfName(fileName) == opened;
        // With tries of 1 or less, the first attempt is final.
        if (unchanged || attempt >= tries) {
            if (failure) std::rethrow_exception(failure);
            if (!unchanged) throw EReadError();
            return {std::move(*picture), opened};
        }
    }
}
