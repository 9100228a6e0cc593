/*
 * Builds a zip archive wholly in memory and returns its bytes. Each entry is queued with its
 * settings, the close does the compressing and writing into a libzip buffer, and only then is that
 * buffer opened and read back. A refusal by libzip ends in a ZipError. Without libzip the same two
 * functions remain, one answering false and the other throwing.
 */
#include "app/ZipWriter.h"

#if ZORVIN_HAVE_LIBZIP
#include <zip.h>

#include <memory>
#endif

namespace zorvin {

#if ZORVIN_HAVE_LIBZIP

namespace {

// 1980-01-01 00:00:00 in the archive's own (MS-DOS) date and time fields.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t kDosTime = 0;
// A plain file readable by all, whoever unpacks it.
constexpr zip_uint32_t kUnixFileMode = 0100644;
constexpr zip_uint32_t kDeflateLevel = 9;

struct SourceFree {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

[[noreturn]] void fail(const std::string& what, zip_error_t* error) {
    const std::string reason = zip_error_strerror(error);
    zip_error_fini(error);
    throw ZipError(what + ": " + reason);
}

[[noreturn]] void fail(const std::string& what, zip_t* archive) {
    // Copied before the discard, which frees the archive and the text with it; changes not yet
    // written are dropped.
    const std::string reason = zip_strerror(archive);
    zip_discard(archive);
    throw ZipError(what + ": " + reason);
}

}  // namespace

bool canWriteZip() {
    return true;
}

std::vector<std::uint8_t> zipArchive(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    Source buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        fail("cannot make the archive", &error);
    }
    zip_t* archive = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        fail("cannot make the archive", &error);
    }
    // The archive gives the buffer back at its close; it stays ours to read after that.
    zip_source_keep(buffer.get());
    for (const ZipEntry& entry : entries) {
        // The last 0 leaves the bytes with the entry: libzip neither copies nor frees them, so
        // entries must stay unchanged until zip_close has read them.
        zip_source_t* data = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        if (data == nullptr) {
            fail(entry.name, archive);
        }
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        // The archive owns data only once the add has succeeded; until then it must be freed here.
        if (index < 0) {
            zip_source_free(data);
            fail(entry.name, archive);
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // The Unix mode goes in the upper 16 bits: 0100644 is 0x81A4, stored as 0x81A40000.
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, kDeflateLevel) != 0 ||
            zip_file_set_dostime(archive, at, kDosTime, kDosDate, 0) != 0 ||
            zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX, kUnixFileMode << 16) !=
                0) {
            fail(entry.name, archive);
        }
    }
    // A failed close leaves the archive open, so fail() can still read its reason and discard it.
    if (zip_close(archive) != 0) {
        fail("cannot write the archive", archive);
    }
    zip_stat_t stat;
    if (zip_source_stat(buffer.get(), &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        zip_source_open(buffer.get()) != 0) {
        throw ZipError("cannot read the archive back");
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stat.size));
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), bytes.size());
    zip_source_close(buffer.get());
    // A short read counts as a failure, so a cut-off archive is never returned.
    if (read < 0 || static_cast<std::size_t>(read) != bytes.size()) {
        throw ZipError("cannot read the archive back");
    }
    return bytes;
}

#else

bool canWriteZip() {
    return false;
}

std::vector<std::uint8_t> zipArchive(const std::vector<ZipEntry>&) {
    throw ZipError("this build of the program cannot write zip archives (it has no libzip)");
}

#endif

}  // namespace zorvin
