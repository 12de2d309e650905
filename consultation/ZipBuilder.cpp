/*
 * Builds a ZIP archive in a growable memory buffer through libzip. The constructor opens an empty
 * archive on that buffer. Add queues entries that point at the caller's bytes. One Finish writes
 * them all by closing the archive, then copies the buffer into the output. After Finish the
 * archive is gone, so a further Add or Finish returns false; the destructor discards an unfinished
 * archive and frees the buffer.
 */
#include "ZipBuilder.h"

#include <zip.h>

struct ZipBuilder::Parts
{
    zip_source_t *buffer = nullptr;
    zip_t *archive = nullptr;
};

ZipBuilder::ZipBuilder() : m_parts(std::make_unique<Parts>())
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer that libzip grows as the archive is written.
    m_parts->buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (m_parts->buffer) {
        // Kept past zip_close, which would otherwise free it with the
        // archive before its bytes are taken.
        zip_source_keep(m_parts->buffer);
        m_parts->archive = zip_open_from_source(m_parts->buffer, ZIP_TRUNCATE, &error);
    }
    if (!m_parts->archive)
        m_error = zip_error_strerror(&error);
    zip_error_fini(&error);
}

ZipBuilder::~ZipBuilder()
{
    if (m_parts->archive)
        zip_discard(m_parts->archive);
    if (m_parts->buffer)
        zip_source_free(m_parts->buffer);
}

bool ZipBuilder::Add(const std::string &name, const std::uint8_t *data, std::size_t size, Packing packing)
{
    if (!m_parts->archive)
        return false;
    // The data is referenced, not copied or freed by libzip, which reads it only when Finish
    // closes the archive.
    zip_source_t *source = zip_source_buffer(m_parts->archive, data, size, 0);
    if (!source) {
        m_error = zip_strerror(m_parts->archive);
        return false;
    }
    const zip_int64_t index = zip_file_add(m_parts->archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // A source that the archive did not take is still owned here.
        zip_source_free(source);
        m_error = zip_strerror(m_parts->archive);
        return false;
    }
    // Level 1: most of what deflate gains on raw pixels, at a fraction of
    // the default level's time.
    const int rc = packing == Packing::Stored
                       ? zip_set_file_compression(m_parts->archive, zip_uint64_t(index), ZIP_CM_STORE, 0)
                       : zip_set_file_compression(m_parts->archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
    if (rc != 0) {
        m_error = zip_strerror(m_parts->archive);
        return false;
    }
    return true;
}

bool ZipBuilder::Finish(std::vector<std::uint8_t> &out)
{
    if (!m_parts->archive)
        return false;
    // On failure the archive stays set, so the destructor still discards it.
    if (zip_close(m_parts->archive) != 0) {
        m_error = zip_strerror(m_parts->archive);
        return false;
    }
    // zip_close has already freed the archive, so it must not be discarded again.
    m_parts->archive = nullptr;
    zip_source_t *src = m_parts->buffer;
    if (zip_source_open(src) != 0) {
        m_error = zip_error_strerror(zip_source_error(src));
        return false;
    }
    // The size is found by seeking to the end, and then the whole buffer is read back from the
    // start in one read.
    bool ok = zip_source_seek(src, 0, SEEK_END) == 0;
    const zip_int64_t size = ok ? zip_source_tell(src) : -1;
    ok = ok && size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0;
    if (ok) {
        out.resize(std::size_t(size));
        ok = zip_source_read(src, out.data(), zip_uint64_t(size)) == size;
    }
    if (!ok)
        m_error = zip_error_strerror(zip_source_error(src));
    zip_source_close(src);
    return ok;
}
