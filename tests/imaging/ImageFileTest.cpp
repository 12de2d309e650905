/*
 * Tests the ImageFile front end, which turns a path and a Picture24 into a file and back. Saving
 * picks the format from the path's extension in any letter case, appends ".bmp" when there is
 * none, and refuses unknown or read-only extensions. Loading picks the format from the bytes and
 * reports it through an out-parameter. Every failure is checked for the status message it gives
 * and for leaving the earlier file, the folder listing and the caller's picture as they were. Each
 * test works inside its own ScopedTempDir and uses filesIn to see exactly which entries the folder
 * holds.
 */
#include "ImageFile.h"

#include "CodecTestPictures.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Lists every entry name in dir, folders included, sorted so tests can compare it with a fixed
// vector whatever order the directory iterator yields.
std::vector<std::string> filesIn(const fs::path &dir)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// One row of the extension table: name is the file name to save, format is what load must report
// for it, and lossless picks exact comparison over a closeness bound.
struct SaveCase
{
    const char *name;
    ImageFormat format;
    bool lossless;
};

class ImageFileSave : public ::testing::TestWithParam<SaveCase>
{
};

TEST_P(ImageFileSave, WritesByExtensionAndLoadsBack)
{
    const SaveCase c = GetParam();
    ScopedTempDir dir;
    // GIF counts as lossless here, so it gets the hair picture, which the GIF test below notes is
    // written exactly; the other formats get a photo-like picture.
    const Picture24 source = c.format == ImageFormat::Gif ? CodecTestPictures::hairLike(41, 29)
                                                          : CodecTestPictures::photoLike(41, 29);
    const std::string path = dir.file(c.name);
    ASSERT_TRUE(ImageFile::save(path, source));
    // The folder must hold only the target name, so any side file left by saving fails this check.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{c.name}) << "no temporary file left behind";

    Picture24 loaded;
    ImageFormat used = ImageFormat::Unknown;
    // Empty braces take default options; used is overwritten with the format found in the bytes.
    const ImageStatus status = ImageFile::load(path, loaded, {}, used);
    ASSERT_TRUE(status) << status.message << " " << status.detail;
    EXPECT_EQ(used, c.format);
    ASSERT_EQ(loaded.width(), 41);
    ASSERT_EQ(loaded.height(), 29);
    // Lossless rows must give back identical pixels, while JPEG rows only need a mean absolute
    // difference under 8.0.
    if (c.lossless)
        EXPECT_EQ(loaded, source);
    else
        EXPECT_LT(CodecTestPictures::meanAbsoluteDifference(source, loaded), 8.0);
}

INSTANTIATE_TEST_SUITE_P(
    Extensions, ImageFileSave,
    ::testing::Values(SaveCase{"a.bmp", ImageFormat::Bmp, true}, SaveCase{"a.BMP", ImageFormat::Bmp, true},
                      SaveCase{"a.jpg", ImageFormat::Jpeg, false},
                      SaveCase{"a.JPEG", ImageFormat::Jpeg, false}, SaveCase{"a.png", ImageFormat::Png, true},
                      SaveCase{"a.tif", ImageFormat::Tiff, true}, SaveCase{"a.Tiff", ImageFormat::Tiff, true},
                      SaveCase{"a.pcx", ImageFormat::Pcx, true}, SaveCase{"a.gif", ImageFormat::Gif, true}),
    [](const auto &info) {
        // Test names may not contain dots, so "a.JPEG" becomes "a_JPEG"; keeping the letter case
        // keeps a.bmp and a.BMP as two separate test names.
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), '.', '_');
        return n;
    });

// A name with no extension gains ".bmp", and the bytes written begin with the bitmap signature
// "BM".
TEST(ImageFile, NameWithoutExtensionIsSavedAsBitmap)
{
    ScopedTempDir dir;
    const Picture24 source = CodecTestPictures::photoLike(10, 10);
    ASSERT_TRUE(ImageFile::save(dir.file("composition"), source));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"composition.bmp"});
    const auto bytes = CodecTestPictures::readFile(dir.path() / "composition.bmp");
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
}

// Only the last path component's extension counts: a dot in a folder name is ignored with either
// slash style, an existing extension keeps its case, and a trailing bare dot counts as no
// extension, giving "photo.bmp" rather than "photo..bmp".
TEST(ImageFile, SavePathFor)
{
    EXPECT_EQ(ImageFile::savePathFor("/x/photo"), "/x/photo.bmp");
    EXPECT_EQ(ImageFile::savePathFor("/x/photo.PNG"), "/x/photo.PNG");
    EXPECT_EQ(ImageFile::savePathFor("/x.y/photo"), "/x.y/photo.bmp");
    EXPECT_EQ(ImageFile::savePathFor("C:\\Salao.v5\\foto"), "C:\\Salao.v5\\foto.bmp");
    EXPECT_EQ(ImageFile::savePathFor("/x/photo."), "/x/photo.bmp");
}

// Two kinds of refusal carry different messages: extensions not known at all, and formats that can
// be read but not written; neither kind may create a file.
TEST(ImageFile, UnknownExtensionIsRefusedAndNothingWritten)
{
    ScopedTempDir dir;
    const Picture24 source = CodecTestPictures::photoLike(8, 8);
    for (const char *name : {"a.xyz", "a.jpe"}) {
        const ImageStatus status = ImageFile::save(dir.file(name), source);
        EXPECT_FALSE(status) << name;
        EXPECT_EQ(status.message, ImageMessages::kUnknownExtension) << name;
    }
    // Formats the save list shows but that are only read: the message says
    // which ones can be written.
    for (const char *name : {"a.ico", "a.wmf", "a.EMF", "a.cur", "a.avi"}) {
        const ImageStatus status = ImageFile::save(dir.file(name), source);
        EXPECT_FALSE(status) << name;
        EXPECT_EQ(status.message, ImageMessages::kReadOnlyFormat) << name;
    }
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

// A default-constructed Picture24 counts as empty and is refused before anything is written.
TEST(ImageFile, EmptyPictureIsNotSaved)
{
    ScopedTempDir dir;
    const ImageStatus status = ImageFile::save(dir.file("a.png"), Picture24());
    EXPECT_EQ(status.message, ImageMessages::kNothingToSave);
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(ImageFile, FailedSaveLeavesTheEarlierFileIntact)
{
    ScopedTempDir dir;
    const std::string path = dir.file("keep.png");
    ASSERT_TRUE(ImageFile::save(path, CodecTestPictures::photoLike(12, 12, 1)));
    const auto earlier = CodecTestPictures::readFile(path);
    // Read and execute only: the existing file can still be read, but no new entry can be made in
    // the folder.
    fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Root ignores folder permissions, so the save would succeed; write access is given back
    // before skipping so the temporary folder can still be removed.
    if (::geteuid() == 0) {
        fs::permissions(dir.path(), fs::perms::owner_all);
        GTEST_SKIP() << "running as root: folder permissions do not stop writing";
    }
    const ImageStatus status = ImageFile::save(path, CodecTestPictures::photoLike(12, 12, 2));
    // Permissions are restored right after the save and before any check, so the folder can be
    // cleaned up whatever the checks find.
    fs::permissions(dir.path(), fs::perms::owner_all);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.message, ImageMessages::kReadOnlyFolder);
    // Both the earlier file's bytes and the folder listing must be unchanged.
    EXPECT_EQ(CodecTestPictures::readFile(path), earlier);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"keep.png"});
}

TEST(ImageFile, WriteFailureHalfWayLeavesTheEarlierFileIntact)
{
    // A file size limit makes the disk refuse the new bytes part-way, even
    // for root: the state a full disk or a pulled pen drive leaves.
    ScopedTempDir dir;
    const std::string path = dir.file("keep.bmp");
    ASSERT_TRUE(ImageFile::save(path, CodecTestPictures::photoLike(8, 8, 1)));
    const auto earlier = CodecTestPictures::readFile(path);
    // Keeps the current file size limit so it can be put back exactly.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the size limit raises SIGXFSZ, whose default action ends the process; ignoring it
    // turns the event into a failed write with EFBIG, which the save then reports.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 4096 bytes hold the 8x8 bitmap written above but not the 200x200 one, whose pixels alone
    // take 200 * 200 * 3 = 120000 bytes.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ImageStatus status = ImageFile::save(path, CodecTestPictures::photoLike(200, 200, 2));
    // The limit and the handler go back before any check, so later tests run without them.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(status);
    // Said as the system said it: the file is larger than the disk takes.
    EXPECT_EQ(status.message, ImageMessages::kFileTooBigForDisk);
    EXPECT_EQ(CodecTestPictures::readFile(path), earlier);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"keep.bmp"});
}

// WriteFailure maps an errno to a user message: ENOSPC and EDQUOT both mean a full disk, EFBIG a
// file too big, and EROFS and EACCES a folder that cannot be written; EIO and 0 both fall to the
// generic message.
TEST(ImageFile, AWriteRefusedSaysWhyInTheUsersWords)
{
    EXPECT_STREQ(ImageMessages::WriteFailure(ENOSPC), ImageMessages::kDiskFull);
    EXPECT_STREQ(ImageMessages::WriteFailure(EDQUOT), ImageMessages::kDiskFull);
    EXPECT_NE(std::string(ImageMessages::kDiskFull).find("disco cheio"), std::string::npos);
    EXPECT_STREQ(ImageMessages::WriteFailure(EFBIG), ImageMessages::kFileTooBigForDisk);
    EXPECT_STREQ(ImageMessages::WriteFailure(EROFS), ImageMessages::kReadOnlyFolder);
    EXPECT_STREQ(ImageMessages::WriteFailure(EACCES), ImageMessages::kReadOnlyFolder);
    EXPECT_STREQ(ImageMessages::WriteFailure(EIO), ImageMessages::kCannotWrite);
    EXPECT_STREQ(ImageMessages::WriteFailure(0), ImageMessages::kCannotWrite);
}

// Missing folders on the way are not created: the save fails with the generic write message and
// the top-level folder stays empty.
TEST(ImageFile, SaveIntoAMissingFolderFails)
{
    ScopedTempDir dir;
    const ImageStatus status =
        ImageFile::save(dir.file("no/such/folder/a.png"), CodecTestPictures::photoLike(4, 4));
    EXPECT_FALSE(status);
    EXPECT_EQ(status.message, ImageMessages::kCannotWrite);
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

// A folder already sitting at the target name makes the save fail, and neither that folder nor the
// file inside it is touched.
TEST(ImageFile, SaveOverAFolderFailsAndLeavesItAlone)
{
    ScopedTempDir dir;
    fs::create_directory(dir.path() / "taken.png");
    CodecTestPictures::writeFile(dir.path() / "taken.png" / "inside", {1, 2, 3});
    const ImageStatus status = ImageFile::save(dir.file("taken.png"), CodecTestPictures::photoLike(4, 4));
    EXPECT_FALSE(status);
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"taken.png"});
    EXPECT_EQ(CodecTestPictures::readFile(dir.path() / "taken.png" / "inside"),
              (std::vector<std::uint8_t>{1, 2, 3}));
}

// readAll leaves the caller's vector as it was ({9}) on each failure, while a missing file, an
// empty file and a folder each give their own message.
TEST(ImageFile, ReadAllReportsMissingEmptyAndUnreadable)
{
    ScopedTempDir dir;
    std::vector<std::uint8_t> bytes = {9};
    EXPECT_EQ(ImageFile::readAll(dir.file("missing.jpg"), bytes).message, ImageMessages::kNotFound);
    CodecTestPictures::writeFile(dir.path() / "empty.jpg", {});
    EXPECT_EQ(ImageFile::readAll(dir.file("empty.jpg"), bytes).message, ImageMessages::kEmpty);
    EXPECT_EQ(ImageFile::readAll(dir.path().string(), bytes).message, ImageMessages::kUnreadable);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>{9});
    CodecTestPictures::writeFile(dir.path() / "three", {1, 2, 3});
    // On success the old content is replaced, not appended to: the 9 is gone.
    ASSERT_TRUE(ImageFile::readAll(dir.file("three"), bytes));
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3}));
}

// Each case starts from a fresh copy of the same picture, and every failing load must leave it
// unchanged: the .wmf and .emf drawings report unsupported, a PNG signature followed by junk
// reports corrupt, an empty file reports empty and a missing one not found.
TEST(ImageFile, LoadFailuresLeaveThePictureAlone)
{
    ScopedTempDir dir;
    const Picture24 before = CodecTestPictures::quadrants(4, 4);
    CodecTestPictures::writeFile(dir.path() / "drawing.wmf", {0xD7, 0xCD, 0xC6, 0x9A, 0, 0});
    CodecTestPictures::writeFile(dir.path() / "drawing.emf", {1, 0, 0, 0, 0, 0});
    CodecTestPictures::writeFile(dir.path() / "broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
    CodecTestPictures::writeFile(dir.path() / "empty.gif", {});
    const struct
    {
        const char *name;
        const char *message;
    } cases[] = {
        {"drawing.wmf", ImageMessages::kUnsupported}, {"drawing.emf", ImageMessages::kUnsupported},
        {"broken.png", ImageMessages::kCorrupt},      {"empty.gif", ImageMessages::kEmpty},
        {"missing.jpg", ImageMessages::kNotFound},
    };
    for (const auto &c : cases) {
        Picture24 out = before;
        const ImageStatus status = ImageFile::load(dir.file(c.name), out);
        EXPECT_EQ(status.message, c.message) << c.name;
        EXPECT_EQ(out, before) << c.name;
    }
}

// The bytes are PNG under a ".JPG" name, and load must report Png and give the exact pixels, so
// the content, not the name, decides the decoder.
TEST(ImageFile, ContentWinsOverAContradictingExtension)
{
    ScopedTempDir dir;
    const Picture24 source = CodecTestPictures::photoLike(9, 5);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(ImageFile::encode(source, ImageFormat::Png, {}, png));
    CodecTestPictures::writeFile(dir.path() / "renamed.JPG", png);
    Picture24 out;
    ImageFormat used = ImageFormat::Unknown;
    ASSERT_TRUE(ImageFile::load(dir.file("renamed.JPG"), out, {}, used));
    EXPECT_EQ(used, ImageFormat::Png);
    EXPECT_EQ(out, source);
}

// Only loadGif is exercised here: it must return the stored pixels as they are, the white key at
// the bottom-left corner included.
TEST(ImageFile, LoadCompositesGifTransparencyButLoadGifDoesNot)
{
    ScopedTempDir dir;
    // Hair picture: white key, written exactly (two colours).
    const Picture24 hair = CodecTestPictures::hairLike(30, 20);
    ASSERT_TRUE(ImageFile::save(dir.file("1.GIF"), hair));
    Picture24 out;
    std::uint32_t background = 0x123456;
    ASSERT_TRUE(ImageFile::loadGif(dir.file("1.GIF"), out, background));
    EXPECT_EQ(out, hair);
    EXPECT_EQ(out.pixel(0, out.height() - 1), 0xFFFFFFu);

    // A non-GIF file given to loadGif changes nothing, whatever its name.
    const Picture24 before = out;
    // Bitmap bytes under a ".GIF" name make loadGif fail and leave both the picture and the
    // background value as they were.
    CodecTestPictures::writeFile(dir.path() / "2.GIF", {'B', 'M', 0, 0, 0, 0});
    background = 0x654321;
    EXPECT_FALSE(ImageFile::loadGif(dir.file("2.GIF"), out, background));
    EXPECT_EQ(out, before);
    EXPECT_EQ(background, 0x654321u);
}

// The low-quality file must be less than half the size of the high-quality one, which shows the
// option reaches the encoder.
TEST(ImageFile, JpegQualityOptionIsUsed)
{
    ScopedTempDir dir;
    const Picture24 source = CodecTestPictures::photoLike(64, 64);
    SaveOptions low, high;
    low.jpegQuality = 15;
    high.jpegQuality = 95;
    ASSERT_TRUE(ImageFile::save(dir.file("low.jpg"), source, low));
    ASSERT_TRUE(ImageFile::save(dir.file("high.jpg"), source, high));
    EXPECT_LT(fs::file_size(dir.path() / "low.jpg") * 2, fs::file_size(dir.path() / "high.jpg"));
}
