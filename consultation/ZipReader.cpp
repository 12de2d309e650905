/*
 * Reads entries of a ZIP archive held in memory through libzip, checking every claimed size before
 * a buffer is made for it. The constructor opens the archive once, with consistency checks, and
 * every lookup works on that handle. Read, CanGive and ReadExactly all pass through locate, which
 * refuses missing, encrypted, oddly packed or implausibly sized entries. Read and ReadExactly then
 * go through readInto, which demands exactly the claimed number of bytes. Each failure leaves its
 * reason in m_error.
 */
#include "ZipReader.h"

#include <zip.h>

struct ZipReader::Parts
{
    zip_t *archive = nullptr;
};

ZipReader::ZipReader(const std::uint8_t *data, std::size_t size)
    : m_parts(std::make_unique<Parts>()), m_archiveSize(size)
{
    zip_error_t error;
    zip_error_init(&error);
    // The caller's bytes are used in place, not copied, so they must outlive the reader.
    zip_source_t *source = zip_source_buffer_create(data, size, 0, &error);
    if (source) {
        m_parts->archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!m_parts->archive)
            zip_source_free(source);
    }
    if (!m_parts->archive)
        m_error = zip_error_strerror(&error);
    zip_error_fini(&error);
}

ZipReader::~ZipReader()
{
    if (m_parts->archive)
        zip_discard(m_parts->archive);
}

bool ZipReader::IsOpen() const
{
    return m_parts->archive != nullptr;
}

std::vector<std::string> ZipReader::Names() const
{
    std::vector<std::string> names;
    if (!m_parts->archive)
        return names;
    const zip_int64_t count = zip_get_num_entries(m_parts->archive, 0);
    for (zip_int64_t i = 0; i < count; ++i)
        if (const char *name = zip_get_name(m_parts->archive, zip_uint64_t(i), 0))
            names.emplace_back(name);
    return names;
}

bool ZipReader::Has(const std::string &name) const
{
    return SizeOf(name) >= 0;
}

std::int64_t ZipReader::SizeOf(const std::string &name) const
{
    if (!m_parts->archive)
        return -1;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(m_parts->archive, name.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > std::uint64_t(INT64_MAX))
        return -1;
    return std::int64_t(st.size);
}

bool ZipReader::locate(const std::string &name, std::uint64_t maxSize, std::uint64_t &index,
                       std::uint64_t &size)
{
    if (!m_parts->archive)
        return false;
    const zip_int64_t at = zip_name_locate(m_parts->archive, name.c_str(), 0);
    if (at < 0) {
        m_error = "missing entry " + name;
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    const zip_uint64_t need = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD;
    if (zip_stat_index(m_parts->archive, zip_uint64_t(at), 0, &st) != 0 || (st.valid & need) != need) {
        m_error = "no size for entry " + name;
        return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        m_error = "encrypted entry " + name;
        return false;
    }
    // No entry's packed data can be longer than the whole archive.
    if (st.comp_size > m_archiveSize) {
        m_error = "entry " + name + " larger than the archive";
        return false;
    }
    if (st.size > maxSize) {
        m_error = "entry " + name + " larger than allowed";
        return false;
    }
    // A claimed size the stored bytes cannot give is refused before the
    // buffer for it is allocated.
    if (st.comp_method == ZIP_CM_STORE) {
        // A stored entry's bytes are its content, so its two sizes must agree. For example, 10
        // bytes claimed over 8 stored is refused.
        if (st.size != st.comp_size) {
            m_error = "stored entry " + name + " with two sizes";
            return false;
        }
    } else if (st.comp_method == ZIP_CM_DEFLATE) {
        // kMaxExpansion bounds how much deflate can grow each packed byte. The 64 gives tiny
        // entries slack, so a claim of up to 64 bytes over an empty packed part passes.
        if (st.size > st.comp_size * kMaxExpansion + 64) {
            m_error = "entry " + name + " claims more than its data can hold";
            return false;
        }
    } else {
        m_error = "entry " + name + " packed in an unknown way";
        return false;
    }
    index = zip_uint64_t(at);
    size = st.size;
    return true;
}

bool ZipReader::readInto(std::uint64_t index, std::uint8_t *out, std::uint64_t size)
{
    zip_file_t *file = zip_fopen_index(m_parts->archive, index, 0);
    if (!file) {
        m_error = zip_strerror(m_parts->archive);
        return false;
    }
    std::uint64_t done = 0;
    bool ok = true;
    while (done < size) {
        const zip_int64_t n = zip_fread(file, out + done, size - done);
        if (n <= 0) {
            ok = false;
            m_error = n < 0 ? zip_file_strerror(file) : "entry shorter than claimed";
            break;
        }
        done += std::uint64_t(n);
    }
    // One more read: more data than claimed is an error, and reaching the
    // end is what makes the library compare the checksum.
    if (ok) {
        std::uint8_t extra = 0;
        const zip_int64_t n = zip_fread(file, &extra, 1);
        if (n != 0) {
            ok = false;
            m_error = n < 0 ? zip_file_strerror(file) : "entry longer than claimed";
        }
    }
    zip_fclose(file);
    return ok;
}

bool ZipReader::Read(const std::string &name, std::uint64_t maxSize, std::vector<std::uint8_t> &out)
{
    std::uint64_t index = 0, size = 0;
    if (!locate(name, maxSize, index, size))
        return false;
    // The buffer is sized from the size that locate already checked, and out is left untouched on
    // any failure.
    std::vector<std::uint8_t> bytes(size);
    if (!readInto(index, bytes.data(), size))
        return false;
    out.swap(bytes);
    return true;
}

bool ZipReader::CanGive(const std::string &name, std::uint64_t size)
{
    std::uint64_t index = 0, claimed = 0;
    // size serves as the limit, so locate refuses larger entries and the check below refuses
    // smaller ones. Nothing is read.
    if (!locate(name, size, index, claimed))
        return false;
    if (claimed != size) {
        m_error = "entry " + name + " of the wrong size";
        return false;
    }
    return true;
}

bool ZipReader::ReadExactly(const std::string &name, std::uint8_t *out, std::uint64_t size)
{
    std::uint64_t index = 0, claimed = 0;
    // Reads into the caller's buffer of exactly size bytes, after the same checks as CanGive.
    if (!locate(name, size, index, claimed))
        return false;
    if (claimed != size) {
        m_error = "entry " + name + " of the wrong size";
        return false;
    }
    return readInto(index, out, size);
}
