#pragma once

#include "DecodedPhotoCache.h"
#include "ImageFile.h"
#include "Picture24.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

/**
 * Cases that write photos to a folder of their own and open them through
 * the process-wide cache of decoded photos: each starts with the cache
 * empty, so a photo decoded by an earlier case cannot stand in.
 */
class PhotoFolderTest : public ::testing::Test
{
protected:
    explicit PhotoFolderTest(const std::string &prefix) : m_prefix(prefix) {}

    void SetUp() override
    {
        DecodedPhotoCache::Clear();
        m_dir = std::filesystem::temp_directory_path() / (m_prefix + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override
    {
        DecodedPhotoCache::Clear();
        std::filesystem::remove_all(m_dir);
    }

    std::string write(const std::string &name, const Picture24 &picture)
    {
        const std::string path = (m_dir / name).string();
        EXPECT_TRUE(ImageFile::save(path, picture));
        return path;
    }

    std::filesystem::path m_dir;

private:
    std::string m_prefix;
};
