#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/**
 * A ZIP archive put together in memory, entries in the order added. The
 * data of each entry must stay alive until Finish(); nothing is copied
 * before then.
 */
class ZipBuilder
{
public:
    enum class Packing { Stored, Fast };

    ZipBuilder();
    ~ZipBuilder();
    ZipBuilder(const ZipBuilder &) = delete;
    ZipBuilder &operator=(const ZipBuilder &) = delete;

    /** False (see Error()) when the entry could not be added. */
    bool Add(const std::string &name, const std::uint8_t *data, std::size_t size, Packing packing);
    /** Compresses what must be and gives the archive's bytes. */
    bool Finish(std::vector<std::uint8_t> &out);
    const std::string &Error() const { return m_error; }

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
    std::string m_error;
};
