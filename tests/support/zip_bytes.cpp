/*
 * Builds a ZIP archive in memory with libzip and returns its bytes. Each failing step throws
 * std::runtime_error. The error paths after the buffer exists free the archive and the buffer
 * before throwing.
 */
#include "support/zip_bytes.h"

#include <stdexcept>
#include <zip.h>

namespace test {
namespace {

// Builds the message before zip_error_fini releases the error's text, then throws.
[[noreturn]] void Fail(const char* what, zip_error_t* error) {
    const std::string message = std::string(what) + ": " + zip_error_strerror(error);
    zip_error_fini(error);
    throw std::runtime_error(message);
}

} // namespace

// The archive is written into a buffer source, which stays alive after zip_close and is read back.
std::string ZipBytes(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        Fail("zip buffer", &error);
    // The extra reference keeps the buffer alive when zip_close or zip_discard releases the
    // archive's hold on it. The read-back below depends on it.
    zip_source_keep(buffer);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(buffer);
        Fail("zip archive", &error);
    }
    for (const ZipEntry& entry : entries) {
        // With freep 0 the source only points at entry.content, so the entries must stay alive
        // until zip_close writes them.
        zip_source_t* content = zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        if (!content || zip_file_add(archive, entry.name.c_str(), content, ZIP_FL_ENC_UTF_8) < 0) {
            // zip_file_add takes the source only on success, so on failure it is freed here.
            zip_source_free(content);
            zip_discard(archive);
            zip_source_free(buffer);
            throw std::runtime_error("cannot add " + entry.name + " to a zip archive");
        }
    }
    if (zip_close(archive) < 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        throw std::runtime_error("cannot write a zip archive");
    }

    std::string bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    // A failure to open, stat or read the full size leaves bytes empty, which ends in the
    // read-back error below. A written archive is never empty, because even one with no entries
    // has an end record.
    if (zip_source_open(buffer) == 0) {
        if (zip_source_stat(buffer, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE)) {
            bytes.resize(stat.size);
            if (zip_source_read(buffer, bytes.data(), stat.size) != static_cast<zip_int64_t>(stat.size))
                bytes.clear();
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    if (bytes.empty())
        throw std::runtime_error("cannot read back a zip archive");
    return bytes;
}

} // namespace test
