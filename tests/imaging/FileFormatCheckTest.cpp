/*
 * Checks that FileFormatCheck identifies an image format from a file's leading bytes and, when its
 * second argument is true, also requires the file name's last extension to be one registered for
 * that format; it also checks ImageFormat's short names and its extension lookup. A fixture writes
 * each sample into a temporary folder and deletes the folder after each test. Samples are short
 * signatures zero-padded to 128 bytes, so a check that reads beyond the signature meets zeros
 * rather than the end of the file. Missing, empty, short, directory and implausible inputs must
 * all give Unknown.
 */
#include "FileFormatCheck.h"

#include "ImageFormat.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileFormatCheckTest : public ::testing::Test
{
protected:
    // The folder name carries the process id, so two test processes running at once neither share
    // nor delete each other's files.
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("quenda-formatcheck-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    // Removes the folder and everything written into it after every test, so each test starts
    // without the previous test's files.
    void TearDown() override { fs::remove_all(m_dir); }

    // Opens in binary mode, so bytes such as 0x0D 0x0A in the PNG signature are written unchanged.
    // The stream closes when the function returns, before the caller reads the file. An existing
    // file of the same name is overwritten.
    std::string write(const std::string &name, const std::vector<std::uint8_t> &bytes)
    {
        const fs::path p = m_dir / name;
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return p.string();
    }

    fs::path m_dir;
};

// Zero-fills up to size bytes and leaves a longer head as it is; the 4-byte JPEG signature, for
// example, becomes 128 bytes with bytes 4 to 127 zero.
std::vector<std::uint8_t> padded(std::vector<std::uint8_t> head, std::size_t size = 128)
{
    head.resize(std::max(size, head.size()), 0);
    return head;
}

// A header that checkBytes accepts as PCX. PcxHeaderMustBePlausible changes one byte of it at a
// time to find the values that are rejected. xmin at offset 4 stays zero.
std::vector<std::uint8_t> pcxHeader()
{
    std::vector<std::uint8_t> h(128, 0);
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = 8;
    h[8] = 9;  // xmax
    h[10] = 9; // ymax
    h[65] = 3;
    h[66] = 10;
    return h;
}

// 88 bytes whose first byte is 1 and whose offsets 40 to 43 hold the text " EMF"; every other byte
// is zero.
std::vector<std::uint8_t> emfHeader()
{
    std::vector<std::uint8_t> h(88, 0);
    h[0] = 1;
    h[40] = ' ';
    h[41] = 'E';
    h[42] = 'M';
    h[43] = 'F';
    return h;
}

struct Sample
{
    const char *name;
    std::vector<std::uint8_t> bytes;
    ImageFormat format;
};

// Some formats have two or three variants that must all be recognised: BMP with 40, 12 or 124 at
// offset 14, GIF 87a and 89a, TIFF with the II and MM byte-order marks, and two WMF signatures.
std::vector<Sample> samples()
{
    return {
        {"a.bmp", padded({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 40}), ImageFormat::Bmp},
        {"core.dib", padded({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12}), ImageFormat::Bmp},
        {"v5.bmp", padded({'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 124}), ImageFormat::Bmp},
        {"a.jpg", padded({0xFF, 0xD8, 0xFF, 0xE0}), ImageFormat::Jpeg},
        {"a.jpeg", padded({0xFF, 0xD8, 0xFF, 0xDB}), ImageFormat::Jpeg},
        {"a.png", padded({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), ImageFormat::Png},
        {"a.gif", padded({'G', 'I', 'F', '8', '7', 'a'}), ImageFormat::Gif},
        {"b.gif", padded({'G', 'I', 'F', '8', '9', 'a'}), ImageFormat::Gif},
        {"a.tif", padded({'I', 'I', '*', 0}), ImageFormat::Tiff},
        {"a.tiff", padded({'M', 'M', 0, '*'}), ImageFormat::Tiff},
        {"a.pcx", pcxHeader(), ImageFormat::Pcx},
        {"a.ico", padded({0, 0, 1, 0, 1, 0}), ImageFormat::Ico},
        {"a.cur", padded({0, 0, 2, 0, 3, 0}), ImageFormat::Cur},
        {"a.wmf", padded({0xD7, 0xCD, 0xC6, 0x9A}), ImageFormat::Wmf},
        {"b.wmf", padded({1, 0, 9, 0, 0, 3}), ImageFormat::Wmf},
        {"a.emf", emfHeader(), ImageFormat::Emf},
    };
}

} // namespace

// The path check with the extension test, the path check without it, and checkBytes on the bytes
// in memory must all agree for every sample.
TEST_F(FileFormatCheckTest, EachFormatIsRecognisedWithAndWithoutTheExtensionCheck)
{
    for (const Sample &s : samples()) {
        SCOPED_TRACE(s.name);
        const std::string path = write(s.name, s.bytes);
        EXPECT_EQ(FileFormatCheck::check(path, true), s.format);
        EXPECT_EQ(FileFormatCheck::check(path, false), s.format);
        EXPECT_EQ(FileFormatCheck::checkBytes(s.bytes.data(), s.bytes.size()), s.format);
    }
}

TEST_F(FileFormatCheckTest, LyingExtensionIsRejectedOnlyWhenChecked)
{
    // PNG bytes under a .jpg name: the bytes alone say Png, but the checked call gives Unknown
    // rather than either format.
    const std::string path = write("photo.jpg", padded({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
    EXPECT_EQ(FileFormatCheck::check(path, true), ImageFormat::Unknown);
    EXPECT_EQ(FileFormatCheck::check(path, false), ImageFormat::Png);

    // Icons and cursors share a decoder but not a registration.
    const std::string icon = write("pointer.cur", padded({0, 0, 1, 0, 1, 0}));
    // Icon bytes (1 at offset 2) in a .cur file: Ico without the check, and Unknown with it,
    // because the name's extension is not registered for Ico.
    EXPECT_EQ(FileFormatCheck::check(icon, true), ImageFormat::Unknown);
    EXPECT_EQ(FileFormatCheck::check(icon, false), ImageFormat::Ico);
}

TEST_F(FileFormatCheckTest, CatalogueNamesInUpperCase)
{
    const std::string path = write("1.GIF", padded({'G', 'I', 'F', '8', '9', 'a'}));
    EXPECT_EQ(FileFormatCheck::check(path, true), ImageFormat::Gif);
    const std::string jpeg = write("12.JPEG", padded({0xFF, 0xD8, 0xFF, 0xE1}));
    EXPECT_EQ(FileFormatCheck::check(jpeg, true), ImageFormat::Jpeg);
}

TEST_F(FileFormatCheckTest, NameWithoutRegisteredExtensionFailsTheCheck)
{
    const auto gif = padded({'G', 'I', 'F', '8', '9', 'a'});
    // Only the last extension counts, so "dotted.gif.bak" fails the check although its name
    // contains ".gif".
    for (const char *name : {"noextension", "hair.txt", "dotted.gif.bak"}) {
        SCOPED_TRACE(name);
        const std::string path = write(name, gif);
        EXPECT_EQ(FileFormatCheck::check(path, true), ImageFormat::Unknown);
        EXPECT_EQ(FileFormatCheck::check(path, false), ImageFormat::Gif);
    }
}

TEST_F(FileFormatCheckTest, MissingEmptyShortAndUnknownFiles)
{
    EXPECT_EQ(FileFormatCheck::check((m_dir / "missing.gif").string(), true), ImageFormat::Unknown);
    EXPECT_EQ(FileFormatCheck::check((m_dir / "missing.gif").string(), false), ImageFormat::Unknown);
    EXPECT_EQ(FileFormatCheck::check(write("empty.gif", {}), false), ImageFormat::Unknown);
    EXPECT_EQ(FileFormatCheck::check(write("short.gif", {'G', 'I', 'F'}), false), ImageFormat::Unknown);
    EXPECT_EQ(FileFormatCheck::check(write("text.gif", padded({'h', 'e', 'l', 'l', 'o'})), false),
              ImageFormat::Unknown);
    // "BM" alone is not enough: offset 14 is zero here, where the accepted BMP samples have 12, 40
    // or 124, so even a .bmp name with the check on gives Unknown.
    EXPECT_EQ(FileFormatCheck::check(write("note.bmp", padded({'B', 'M', 'W', ' ', 'c', 'a', 'r'})), true),
              ImageFormat::Unknown);
    // The fixture's folder itself is passed as the path.
    EXPECT_EQ(FileFormatCheck::check(m_dir.string(), false), ImageFormat::Unknown);
    // A PNG signature cut short is not a PNG.
    EXPECT_EQ(FileFormatCheck::check(write("cut.png", {0x89, 'P', 'N', 'G'}), true), ImageFormat::Unknown);
    // An icon directory with no images.
    EXPECT_EQ(FileFormatCheck::check(write("none.ico", padded({0, 0, 1, 0, 0, 0})), true),
              ImageFormat::Unknown);
}

TEST(FileFormatCheckBytes, PcxHeaderMustBePlausible)
{
    auto h = pcxHeader();
    EXPECT_EQ(FileFormatCheck::checkBytes(h.data(), h.size()), ImageFormat::Pcx);
    // Each pair sets one byte of an otherwise accepted header, and all eight variants must be
    // rejected.
    for (auto [offset, value] :
         {std::pair{1, 1}, {1, 6}, {2, 7}, {3, 3}, {3, 24}, {65, 0}, {65, 5}, {8, 0}}) {
        auto bad = pcxHeader();
        bad[offset] = static_cast<std::uint8_t>(value);
        // With xmin left at 0, xmax 0 would only equal it, so xmin is raised to 5.
        if (offset == 8) // xmax below xmin
            bad[4] = 5;
        EXPECT_EQ(FileFormatCheck::checkBytes(bad.data(), bad.size()), ImageFormat::Unknown)
            << "offset " << offset << " value " << value;
    }
}

TEST(ImageFormatNames, EveryFormatHasItsShortName)
{
    const std::vector<std::pair<ImageFormat, std::string>> names{
        {ImageFormat::Unknown, "UNKNOWN"}, {ImageFormat::Bmp, "BMP"}, {ImageFormat::Jpeg, "JPEG"},
        {ImageFormat::Png, "PNG"},         {ImageFormat::Gif, "GIF"}, {ImageFormat::Tiff, "TIFF"},
        {ImageFormat::Pcx, "PCX"},         {ImageFormat::Ico, "ICO"}, {ImageFormat::Cur, "CUR"},
        {ImageFormat::Wmf, "WMF"},         {ImageFormat::Emf, "EMF"}, {ImageFormat::Avi, "AVI"},
    };
    for (const auto &[format, name] : names)
        EXPECT_EQ(imageFormatName(format), name);
    // A value outside the enumeration falls back to the same name as Unknown.
    EXPECT_STREQ(imageFormatName(static_cast<ImageFormat>(99)), "UNKNOWN");
}

TEST(ImageFormatForPath, LastExtensionOfTheFileNameWithoutCase)
{
    // Both backslash and forward slash end a folder name, so only the text after the last dot of
    // the final component is looked up, ignoring case.
    EXPECT_EQ(imageFormatForPath("C:\\Quenda\\Quenda5\\Curtos e Claros\\1.GIF"), ImageFormat::Gif);
    EXPECT_EQ(imageFormatForPath("/salon/photo.JpEg"), ImageFormat::Jpeg);
    EXPECT_EQ(imageFormatForPath("photo.jpe"), ImageFormat::Jpeg);
    EXPECT_EQ(imageFormatForPath("photo.jpg"), ImageFormat::Jpeg);
    EXPECT_EQ(imageFormatForPath("scan.TIF"), ImageFormat::Tiff);
    EXPECT_EQ(imageFormatForPath("scan.tiff"), ImageFormat::Tiff);
    EXPECT_EQ(imageFormatForPath("Temp3.BMP"), ImageFormat::Bmp);
    EXPECT_EQ(imageFormatForPath("clip.dib"), ImageFormat::Bmp);
    EXPECT_EQ(imageFormatForPath("a.png"), ImageFormat::Png);
    EXPECT_EQ(imageFormatForPath("a.pcx"), ImageFormat::Pcx);
    EXPECT_EQ(imageFormatForPath("a.ico"), ImageFormat::Ico);
    EXPECT_EQ(imageFormatForPath("a.cur"), ImageFormat::Cur);
    EXPECT_EQ(imageFormatForPath("a.wmf"), ImageFormat::Wmf);
    EXPECT_EQ(imageFormatForPath("a.emf"), ImageFormat::Emf);
    EXPECT_EQ(imageFormatForPath("a.avi"), ImageFormat::Avi);
    // "gz" is not registered, so the ".png" before it does not count.
    EXPECT_EQ(imageFormatForPath("archive.png.gz"), ImageFormat::Unknown);
    EXPECT_EQ(imageFormatForPath("hair.gif.bmp"), ImageFormat::Bmp);
    // A dot in a folder name is no extension.
    EXPECT_EQ(imageFormatForPath("/photos.png/readme"), ImageFormat::Unknown);
    EXPECT_EQ(imageFormatForPath("C:\\fotos.jpg\\cliente"), ImageFormat::Unknown);
    // A trailing dot leaves an empty extension, which matches nothing.
    EXPECT_EQ(imageFormatForPath("name."), ImageFormat::Unknown);
    EXPECT_EQ(imageFormatForPath(""), ImageFormat::Unknown);
    EXPECT_EQ(imageFormatForPath(".gif"), ImageFormat::Gif); // a hidden file named only by extension
    // The extension must match as a whole; "jpg" as a prefix of "jpgx" does not count.
    EXPECT_EQ(imageFormatForPath("a.jpgx"), ImageFormat::Unknown);
}
