#include "ConsultationFile.h"

#include "CompositionRenderer.h"
#include "ConsultationSamples.h"
#include "JsonText.h"
#include "PhotoBytes.h"
#include "RegularFile.h"
#include "ZipBuilder.h"
#include "ZipReader.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <map>
#include <new>
#include <regex>

// The largest single allocation since the last reset: a claimed size that
// reached an allocation shows here even when a later check refuses it.
static std::atomic<std::size_t> g_largestAllocation{0};
// Bytes held through operator new now, and the most held at once since the
// last reset: many small allocations (a node per JSON value) show here.
static std::atomic<std::int64_t> g_liveBytes{0};
static std::atomic<std::int64_t> g_peakLiveBytes{0};

void *operator new(std::size_t size)
{
    std::size_t seen = g_largestAllocation.load();
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size)) {
    }
    if (void *p = std::malloc(size ? size : 1)) {
        const std::int64_t live = g_liveBytes += std::int64_t(malloc_usable_size(p));
        std::int64_t peak = g_peakLiveBytes.load();
        while (live > peak && !g_peakLiveBytes.compare_exchange_weak(peak, live)) {
        }
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    if (p)
        g_liveBytes -= std::int64_t(malloc_usable_size(p));
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    operator delete(p);
}

namespace {

using samples::TempFolder;

std::vector<std::uint8_t> fileBytes(const std::string &path)
{
    std::vector<std::uint8_t> bytes;
    RegularFile::read(path, RegularFile::kMaxImageBytes, bytes);
    return bytes;
}

// Three compositions: two of one JPEG (one sharing the decoded picture, one
// decoded again, as two windows opening the same file are), one of a PNG
// with an edited photo and a retouched hair.
struct Consultation
{
    TempFolder folder;
    std::string jpeg = folder.file("cliente.jpg");
    std::string png = folder.file("outra.png");
    ConsultationDocument doc;

    Consultation()
    {
        const auto photo = samples::WritePhoto(jpeg, samples::Noise(97, 61, 1));
        const auto again = samples::WritePhoto(jpeg, samples::Noise(97, 61, 1));
        const auto other = samples::WritePhoto(png, samples::Noise(50, 70, 2));
        doc.compositions.push_back({samples::Composition(jpeg, photo, 1, false), samples::Window(0)});
        doc.compositions.push_back({samples::Composition(jpeg, again, 2, false), samples::Window(1)});
        doc.compositions.push_back({samples::Composition(png, other, 3, true), samples::Window(2)});
        doc.compositions[1].window.maximised = true;
        doc.active = 1;
        doc.programVersion = "5.05";
        doc.thumbnail = CompositionModel::Share(samples::Noise(64, 48, 9));
    }
};

std::map<std::string, std::vector<std::uint8_t>> entriesOf(const std::vector<std::uint8_t> &archive)
{
    std::map<std::string, std::vector<std::uint8_t>> out;
    ZipReader zip(archive.data(), archive.size());
    for (const std::string &name : zip.Names())
        zip.Read(name, std::uint64_t(1) << 30, out[name]);
    return out;
}

// The archive again with some entries replaced (or added), in the same order.
std::vector<std::uint8_t> rebuilt(const std::vector<std::uint8_t> &archive,
                                  const std::map<std::string, std::string> &replace)
{
    auto entries = entriesOf(archive);
    for (const auto &[name, text] : replace)
        entries[name] = std::vector<std::uint8_t>(text.begin(), text.end());
    ZipBuilder zip;
    ZipReader order(archive.data(), archive.size());
    std::vector<std::string> names = order.Names();
    for (const auto &[name, text] : replace)
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    for (const std::string &name : names)
        zip.Add(name, entries[name].data(), entries[name].size(), ZipBuilder::Packing::Fast);
    std::vector<std::uint8_t> out;
    zip.Finish(out);
    return out;
}

std::string text(const std::vector<std::uint8_t> &bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

Picture24 drawn(const CompositionModel &m)
{
    return CompositionRenderer::Render(m, CompositionRenderer::WholePhoto(m));
}

class ConsultationFileTest : public ::testing::Test
{
protected:
    void SetUp() override { PhotoBytes::Clear(); }
};

// ---- a consultation comes back as it went

TEST_F(ConsultationFileTest, EveryCompositionComesBackEqualAndDrawsTheSamePixels)
{
    Consultation c;
    const std::string file = c.folder.file("consulta.quenda");
    ASSERT_TRUE(ConsultationFile::Write(c.doc, file));
    std::string error;
    const auto back = ConsultationFile::Read(file, error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->compositions.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const CompositionModel &was = c.doc.compositions[i].model;
        const CompositionModel &now = back->compositions[i].model;
        EXPECT_TRUE(now == was);
        EXPECT_EQ(now.Revision(), was.Revision());
        EXPECT_EQ(now.PhotoFile(), was.PhotoFile());
        EXPECT_EQ(back->compositions[i].window, c.doc.compositions[i].window);
        const Picture24 before = drawn(was), after = drawn(now);
        ASSERT_EQ(before.byteCount(), after.byteCount());
        EXPECT_EQ(0, std::memcmp(before.bits(), after.bits(), before.byteCount()));
    }
    EXPECT_EQ(back->active, 1);
    EXPECT_EQ(back->programVersion, "5.05");
    EXPECT_EQ(back->formatVersion, ConsultationDocument::kFormatVersion);
    ASSERT_TRUE(back->thumbnail);
    EXPECT_EQ(*back->thumbnail, *c.doc.thumbnail);
    // The retouch is the hair's picture too: one picture in memory.
    EXPECT_EQ(back->compositions[2].model.HairRetouch(), back->compositions[2].model.HairPicture());
    // One photo, one picture in memory, however many compositions show it.
    EXPECT_EQ(back->compositions[0].model.OriginalPhoto(), back->compositions[1].model.OriginalPhoto());
}

TEST_F(ConsultationFileTest, AnEmptyConsultationAndOneWithoutHairRoundTrip)
{
    TempFolder folder;
    ConsultationDocument empty;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ConsultationFile::Encode(empty, bytes));
    std::string error;
    auto back = ConsultationFile::Decode(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->compositions.empty());
    EXPECT_EQ(back->active, -1);
    EXPECT_FALSE(back->thumbnail);

    // A pasted photo: no file behind it, no hair yet.
    ConsultationDocument pasted;
    CompositionModel m;
    m.SetPhoto("", CompositionModel::Share(samples::Noise(9, 5, 4)));
    pasted.compositions.push_back({m, samples::Window(3)});
    pasted.active = 7; // out of range: written as none
    ASSERT_TRUE(ConsultationFile::Encode(pasted, bytes));
    back = ConsultationFile::Decode(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->compositions[0].model == m);
    EXPECT_EQ(back->active, -1);
}

TEST_F(ConsultationFileTest, ABeardComesBackWithItsPicturesAndLooksWithoutOneWriteNoBeard)
{
    CompositionModel m;
    m.SetPhoto("", CompositionModel::Share(samples::Noise(60, 50, 4)));
    ConsultationDocument plain;
    plain.compositions.push_back({m, samples::Window(1)});
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ConsultationFile::Encode(plain, bytes));
    EXPECT_EQ(text(entriesOf(bytes).at("consulta.json")).find("barba"), std::string::npos);

    Picture24 beardPicture = samples::Noise(12, 10, 8);
    beardPicture.setPixel(0, 9, 0xFFFFFF);
    BeardLayer beard;
    beard.collection = "Quenda5";
    beard.number = 1;
    beard.file = "Quenda5/Barbas/1.GIF";
    beard.master = CompositionModel::Share(beardPicture);
    beard.picture = CompositionModel::Share(samples::Noise(12, 10, 9));
    beard.shade.shade = {7, "4", "Louro Médio Acobreado", 0xA0522D};
    beard.left = 10.5;
    beard.top = 20;
    beard.width = 24;
    beard.height = 20;
    m.SetBeard(beard);
    ConsultationDocument withBeard;
    withBeard.compositions.push_back({m, samples::Window(1)});
    ASSERT_TRUE(ConsultationFile::Encode(withBeard, bytes));
    std::string error;
    const auto back = ConsultationFile::Decode(bytes.data(), bytes.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->compositions[0].model == m);
    EXPECT_EQ(drawn(back->compositions[0].model), drawn(m));
    EXPECT_FALSE(drawn(m) == drawn(plain.compositions[0].model)) << "the beard is drawn";
}

// ---- the photo is kept as its file's bytes, once

TEST_F(ConsultationFileTest, ThePhotoFileIsStoredOnceAsItsOwnBytes)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    const auto entries = entriesOf(archive);
    ASSERT_TRUE(entries.count("fotos/1.jpg"));
    ASSERT_TRUE(entries.count("fotos/2.png"));
    EXPECT_FALSE(entries.count("fotos/3.jpg"));
    EXPECT_EQ(entries.at("fotos/1.jpg"), fileBytes(c.jpeg));
    EXPECT_EQ(entries.at("fotos/2.png"), fileBytes(c.png));
    EXPECT_EQ(text(entries.at("mimetype")), "application/x-quenda-consulta");
    // Nothing but the photos holds the photos' pixels.
    std::size_t pictureEntries = 0;
    for (const auto &[name, bytes] : entries)
        if (name.rfind("imagens/", 0) == 0) {
            ++pictureEntries;
            EXPECT_LT(bytes.size(), 97u * 61u * 3u) << name;
        }
    // Hair master and colours of three compositions, one retouch (also
    // the third's hair picture), one edited photo.
    EXPECT_EQ(pictureEntries, 3u * 2 + 1 + 1 - 1);
}

TEST_F(ConsultationFileTest, EqualPicturesLoadedApartAreStoredOnceAndReadAsOne)
{
    Consultation c;
    // The first two compositions' hairs, loaded from one file twice.
    CompositionModel &second = c.doc.compositions[1].model;
    second.SetHair(second.Hair(),
                   CompositionModel::Share(Picture24(*c.doc.compositions[0].model.HairMaster())));
    ASSERT_NE(second.HairMaster(), c.doc.compositions[0].model.HairMaster());
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    std::size_t pictureEntries = 0;
    for (const auto &[name, bytes] : entriesOf(archive))
        pictureEntries += name.rfind("imagens/", 0) == 0;
    // As before less the second hair's colours (SetHair dropped them) and
    // its master, now the first's.
    EXPECT_EQ(pictureEntries, 5u);
    std::string error;
    const auto back = ConsultationFile::Decode(archive.data(), archive.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(back->compositions[1].model == second);
    EXPECT_EQ(back->compositions[0].model.HairMaster(), back->compositions[1].model.HairMaster());
}

TEST_F(ConsultationFileTest, APhotoWhoseFileChangedOrWentIsKeptAsItsPixels)
{
    Consultation c;
    // After opening, the JPEG is replaced by another picture and the PNG is
    // removed: neither file gives the photos the compositions show.
    samples::WritePhoto(c.jpeg, samples::Noise(97, 61, 5));
    std::filesystem::remove(c.png);
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    const auto entries = entriesOf(archive);
    for (const auto &[name, bytes] : entries)
        EXPECT_NE(name.rfind("fotos/", 0), 0u) << name;
    std::string error;
    const auto back = ConsultationFile::Decode(archive.data(), archive.size(), error);
    ASSERT_TRUE(back) << error;
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(back->compositions[i].model == c.doc.compositions[i].model) << i;
}

TEST_F(ConsultationFileTest, AnOpenedConsultationSavesItsPhotoBytesWithoutTheFile)
{
    Consultation c;
    const std::string first = c.folder.file("a.quenda"), second = c.folder.file("b.quenda");
    ASSERT_TRUE(ConsultationFile::Write(c.doc, first));
    const std::vector<std::uint8_t> jpegBytes = fileBytes(c.jpeg);
    PhotoBytes::Clear();
    std::string error;
    const auto opened = ConsultationFile::Read(first, error);
    ASSERT_TRUE(opened) << error;
    // On another computer: the photo files are not there.
    std::filesystem::remove(c.jpeg);
    std::filesystem::remove(c.png);
    ASSERT_TRUE(ConsultationFile::Write(*opened, second));
    const auto entries = entriesOf(fileBytes(second));
    ASSERT_TRUE(entries.count("fotos/1.jpg"));
    EXPECT_EQ(entries.at("fotos/1.jpg"), jpegBytes);
}

// ---- writing

TEST_F(ConsultationFileTest, AFailedWriteSaysSoAndLeavesNoFile)
{
    Consultation c;
    const std::string file = c.folder.file("falta/consulta.quenda");
    const ConsultationFile::Result r = ConsultationFile::Write(c.doc, file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("Não foi possível gravar a consulta"), std::string::npos) << r.error;
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ConsultationFileTest, RewritingReplacesTheFileAndLeavesNoTemporaryBeside)
{
    Consultation c;
    const std::string file = c.folder.file("consulta.quenda");
    ASSERT_TRUE(ConsultationFile::Write(c.doc, file));
    c.doc.compositions.pop_back();
    ASSERT_TRUE(ConsultationFile::Write(c.doc, file));
    std::string error;
    const auto back = ConsultationFile::Read(file, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->compositions.size(), 2u);
    int files = 0;
    for (const auto &e : std::filesystem::directory_iterator(c.folder.path))
        files += e.path().filename().string().find("quenda") != std::string::npos;
    EXPECT_EQ(files, 1);
}

TEST_F(ConsultationFileTest, TemporariesOfKilledSavesAreRemovedOnlyWhenLongStale)
{
    Consultation c;
    const std::string file = c.folder.file("consulta.quenda");
    const auto stray = [&](const std::string &name, int minutesOld) {
        const std::string path = c.folder.file(name);
        std::ofstream(path) << "meia consulta";
        const auto when = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(minutesOld);
        std::filesystem::last_write_time(path, when);
        return path;
    };
    const std::string old = stray(".consulta.quenda.Ab12Cd", 60);
    const std::string recent = stray(".consulta.quenda.Xy34Zw", 1); // a save in progress elsewhere
    const std::string otherFile = stray(".outra.quenda.Ab12Cd", 60);
    const std::string notOurs = stray(".consulta.quenda.notas", 60);
    ASSERT_TRUE(ConsultationFile::Write(c.doc, file));
    EXPECT_FALSE(std::filesystem::exists(old));
    EXPECT_TRUE(std::filesystem::exists(recent));
    EXPECT_TRUE(std::filesystem::exists(otherFile));
    EXPECT_TRUE(std::filesystem::exists(notOurs));
}

// ---- files that are not what they claim

struct Refused
{
    std::string error;
    std::string detail;
    bool opened = false;
};

Refused decode(const std::vector<std::uint8_t> &bytes)
{
    Refused r;
    const auto doc = ConsultationFile::Decode(bytes.data(), bytes.size(), r.error, &r.detail);
    r.opened = doc.has_value();
    return r;
}

void expectRefused(const std::vector<std::uint8_t> &bytes, const std::string &about)
{
    const Refused r = decode(bytes);
    EXPECT_FALSE(r.opened) << about;
    EXPECT_FALSE(r.error.empty()) << about;
}

TEST_F(ConsultationFileTest, EveryTruncationIsRefusedWithAMessage)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    for (int percent = 0; percent < 100; ++percent) {
        const std::vector<std::uint8_t> cut(archive.begin(),
                                            archive.begin() + archive.size() * percent / 100);
        expectRefused(cut, "cut at " + std::to_string(percent) + "%");
    }
    // And a byte short of whole: the end record is the last thing written.
    expectRefused(std::vector<std::uint8_t>(archive.begin(), archive.end() - 1), "one byte short");
}

TEST_F(ConsultationFileTest, RandomBytesAndOtherFilesAreRefused)
{
    std::uint32_t s = 12345;
    for (std::size_t size : {1u, 22u, 100u, 4096u, 100000u}) {
        std::vector<std::uint8_t> noise(size);
        for (auto &b : noise) {
            s = s * 1664525u + 1013904223u;
            b = std::uint8_t(s >> 24);
        }
        expectRefused(noise, "noise of " + std::to_string(size));
    }
    // A ZIP of something else entirely.
    ZipBuilder zip;
    const std::string hello = "olá";
    zip.Add("leia.txt", reinterpret_cast<const std::uint8_t *>(hello.data()), hello.size(),
            ZipBuilder::Packing::Fast);
    std::vector<std::uint8_t> other;
    ASSERT_TRUE(zip.Finish(other));
    const Refused r = decode(other);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.error, "O arquivo não é uma consulta do Quenda.");
    // Noise is foreign; a consultation cut short is damaged.
    EXPECT_EQ(decode(std::vector<std::uint8_t>(100, 'x')).error, "O arquivo não é uma consulta do Quenda.");
    std::string error;
    EXPECT_FALSE(ConsultationFile::Decode(nullptr, 0, error));
    EXPECT_EQ(error, "O arquivo da consulta está vazio.");
    EXPECT_FALSE(ConsultationFile::Read("/nao/existe.quenda", error));
    EXPECT_FALSE(error.empty());
}

TEST_F(ConsultationFileTest, AFileOfALaterVersionSaysSo)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    std::string manifest = text(entriesOf(archive).at("consulta.json"));
    const std::string from = "\"versao\":1";
    ASSERT_NE(manifest.find(from), std::string::npos) << manifest;
    manifest.replace(manifest.find(from), from.size(), "\"versao\":2");
    const Refused r = decode(rebuilt(archive, {{"consulta.json", manifest}}));
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.error, "Esta consulta foi gravada por uma versão mais nova do Quenda e não pode ser aberta "
                       "por esta versão.");
}

TEST_F(ConsultationFileTest, APhotoThatDoesNotDecodeIsRefusedWhole)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    auto photo = entriesOf(archive).at("fotos/1.jpg");
    // The JPEG's signature kept, its data replaced by text.
    const Refused broken =
        decode(rebuilt(archive, {{"fotos/1.jpg", "\xFF\xD8\xFF\xE0 isto não é uma foto"}}));
    EXPECT_FALSE(broken.opened);
    EXPECT_EQ(broken.error, "A consulta está danificada e não pode ser aberta.");
    EXPECT_NE(broken.detail.find("fotos/1.jpg"), std::string::npos) << broken.detail;
    // A good photo of another size than the index says.
    const std::vector<std::uint8_t> other = fileBytes(c.png);
    const Refused wrongSize = decode(rebuilt(archive, {{"fotos/1.jpg", text(other)}}));
    EXPECT_FALSE(wrongSize.opened);
    // A missing photo.
    std::string manifest = text(entriesOf(archive).at("consulta.json"));
    manifest.replace(manifest.find("fotos/1.jpg"), 11, "fotos/9.jpg");
    expectRefused(rebuilt(archive, {{"consulta.json", manifest}}), "missing photo");
}

TEST_F(ConsultationFileTest, AbsurdNumbersInAModelOrWindowAreRefused)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    const auto entries = entriesOf(archive);
    const std::string model = text(entries.at("composicoes/1.json"));
    Json root;
    std::string error;
    ASSERT_TRUE(JsonText::Parse(model, root, error));

    // The placement rectangle's fields, one at a time.
    const Json &position = JsonText::Field(JsonText::Field(root, "cabelo"), "posicao");
    const std::string placement = JsonText::Write(position);
    ASSERT_NE(model.find(placement), std::string::npos);
    for (const char *field : {"esquerda", "topo", "largura", "altura"})
        for (const char *value : {"1e9", "-1e9", "1e308"}) {
            Json o = position;
            Json number;
            o[field] = JsonText::Parse(value, number, error) ? number : Json();
            std::string text = model;
            text.replace(text.find(placement), placement.size(), JsonText::Write(o));
            expectRefused(rebuilt(archive, {{"composicoes/1.json", text}}), std::string(field) + "=" + value);
        }
    for (const char *field : {"largura", "altura"}) {
        std::string text = model;
        Json o = position;
        o[field] = -5.0;
        text.replace(text.find(placement), placement.size(), JsonText::Write(o));
        expectRefused(rebuilt(archive, {{"composicoes/1.json", text}}), std::string("negative ") + field);
    }

    // Pictures claimed at sizes that cannot be, and a window far away.
    const std::string manifest = text(entries.at("consulta.json"));
    const auto withManifest = [&](const std::string &from, const std::string &to) {
        std::string m = manifest;
        const std::size_t at = m.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            m.replace(at, from.size(), to);
        return rebuilt(archive, {{"consulta.json", m}});
    };
    expectRefused(withManifest("\"largura\":97", "\"largura\":1000000000"), "photo 1e9 wide");
    expectRefused(withManifest("\"largura\":97", "\"largura\":-97"), "photo of negative width");
    expectRefused(withManifest("\"altura\":61", "\"altura\":29999"), "photo taller than its file");
    expectRefused(withManifest("\"largura\":37", "\"largura\":20000"), "hair wider than its pixels");
    expectRefused(withManifest("\"zoom\":50", "\"zoom\":-3"), "negative zoom");
    expectRefused(withManifest("\"esquerda\":0", "\"esquerda\":1e9"), "window far away");
    expectRefused(withManifest("\"ativa\":1", "\"ativa\":3"), "active window beyond the list");
    // The same picture claimed at two sizes by two compositions.
    std::string twice = manifest;
    const std::size_t first = twice.find("\"largura\":97");
    const std::size_t second = twice.find("\"largura\":97", first + 1);
    ASSERT_NE(second, std::string::npos);
    twice.replace(second, 13, "\"largura\":96");
    expectRefused(rebuilt(archive, {{"consulta.json", twice}}), "one photo at two sizes");
}

// The sizes in a ZIP's headers are the file's word: an entry may claim
// 2 GB in a file of a few kilobytes. The claim must be refused, not
// allocated (the allocation would succeed on this machine and take the
// time of filling it).
// Sets every uncompressed-size field naming `name`, in its local header and
// in the central directory; how many were found.
int claimSize(std::vector<std::uint8_t> &archive, const std::string &name, std::uint32_t size)
{
    int patched = 0;
    for (std::size_t i = 0; i + 46 < archive.size(); ++i) {
        const bool local = std::memcmp(&archive[i], "PK\x03\x04", 4) == 0;
        const bool central = std::memcmp(&archive[i], "PK\x01\x02", 4) == 0;
        if (!local && !central)
            continue;
        const std::size_t nameAt = i + (local ? 30 : 46);
        const std::size_t sizeAt = i + (local ? 22 : 24);
        if (nameAt + name.size() > archive.size() ||
            std::memcmp(&archive[nameAt], name.data(), name.size()) != 0)
            continue;
        for (int b = 0; b < 4; ++b)
            archive[sizeAt + std::size_t(b)] = std::uint8_t(size >> (8 * b));
        ++patched;
    }
    return patched;
}

TEST_F(ConsultationFileTest, AnEntryClaimingTwoGigabytesIsRefusedUnallocated)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    // A stored photo and a deflated picture, which deflate could expand,
    // though never that far from so few bytes.
    for (const std::string name : {"fotos/1.jpg", "imagens/1.bgr"}) {
        SCOPED_TRACE(name);
        std::vector<std::uint8_t> claimed = archive;
        ASSERT_EQ(claimSize(claimed, name, 0x80000000u), 2);
        g_largestAllocation = 0;
        const Refused r = decode(claimed);
        EXPECT_FALSE(r.opened);
        EXPECT_FALSE(r.error.empty());
        EXPECT_LT(g_largestAllocation.load(), std::size_t(64) << 20);

        // The archive reader on its own, asked with a limit the claim is
        // within.
        ZipReader reader(claimed.data(), claimed.size());
        std::vector<std::uint8_t> bytes;
        g_largestAllocation = 0;
        EXPECT_FALSE(reader.Read(name, std::uint64_t(4) << 30, bytes));
        EXPECT_TRUE(bytes.empty());
        EXPECT_LT(g_largestAllocation.load(), std::size_t(64) << 20);
    }
}

TEST_F(ConsultationFileTest, AFlippedByteInsideAnEntryIsCaughtByItsChecksum)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    // Somewhere in the middle of the stored JPEG: still a JPEG that may
    // decode, so only the checksum can tell.
    const std::vector<std::uint8_t> jpeg = fileBytes(c.jpeg);
    const auto at = std::search(archive.begin(), archive.end(), jpeg.begin(), jpeg.end());
    ASSERT_NE(at, archive.end());
    at[std::ptrdiff_t(jpeg.size() / 2)] ^= 0x10;
    expectRefused(archive, "flipped byte");
}

// ---- what a small hostile file may cost in memory

// Peak bytes held while `bytes` are decoded, beyond those held before.
std::int64_t peakWhileDecoding(const std::vector<std::uint8_t> &bytes, Refused &r,
                               std::int64_t budget = ConsultationFile::kMaxTotalPixels)
{
    const std::int64_t before = g_liveBytes.load();
    g_peakLiveBytes = before;
    g_largestAllocation = 0;
    const auto doc = ConsultationFile::Decode(bytes.data(), bytes.size(), r.error, &r.detail, budget);
    r.opened = doc.has_value();
    return g_peakLiveBytes.load() - before;
}

// The manifest with every match of `pattern` replaced.
std::vector<std::uint8_t> withManifestEdited(const std::vector<std::uint8_t> &archive,
                                             const std::string &pattern, const std::string &to)
{
    const std::string manifest = text(entriesOf(archive).at("consulta.json"));
    const std::string edited = std::regex_replace(manifest, std::regex(pattern), to);
    EXPECT_NE(edited, manifest) << pattern;
    return rebuilt(archive, {{"consulta.json", edited}});
}

TEST_F(ConsultationFileTest, APictureItsPackedBytesCannotGiveIsRefusedBeforeItIsAllocated)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    // A hair's pixels claimed at 14000 x 14000 (588 MB), by the index and by
    // the entry's header alike; its few deflated bytes cannot give that.
    std::vector<std::uint8_t> claimed =
        withManifestEdited(archive, R"re("altura":\d+,"entrada":"imagens/1\.bgr","largura":\d+)re",
                           R"re("altura":14000,"entrada":"imagens/1.bgr","largura":14000)re");
    ASSERT_EQ(claimSize(claimed, "imagens/1.bgr", std::uint32_t(Picture24::strideFor(14000)) * 14000u), 2);
    Refused r;
    peakWhileDecoding(claimed, r);
    EXPECT_FALSE(r.opened);
    EXPECT_EQ(r.error, "A consulta está danificada e não pode ser aberta.");
    EXPECT_NE(r.detail.find("imagens/1.bgr"), std::string::npos) << r.detail;
    EXPECT_LT(g_largestAllocation.load(), std::size_t(64) << 20);
}

TEST_F(ConsultationFileTest, PicturesBeyondTheBudgetTogetherAreRefusedInPortuguese)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    // What the file holds, each picture once however many share it: the
    // JPEG twice decoded is one entry, so one photo.
    std::int64_t total = 0;
    const auto count = [&](const CompositionModel::PicturePtr &p) {
        return p ? std::int64_t(p->width()) * p->height() : 0;
    };
    {
        std::string error;
        const auto doc = ConsultationFile::Decode(archive.data(), archive.size(), error);
        ASSERT_TRUE(doc) << error;
        std::vector<const Picture24 *> seen;
        for (const auto &item : doc->compositions) {
            const CompositionModel::Pictures held = item.model.HeldPictures();
            for (const auto &p : {held.original, held.edited, held.master, held.picture, held.retouch})
                if (p && std::find(seen.begin(), seen.end(), p.get()) == seen.end()) {
                    seen.push_back(p.get());
                    total += count(p);
                }
        }
    }
    ASSERT_GT(total, 0);
    Refused within;
    peakWhileDecoding(archive, within, total);
    EXPECT_TRUE(within.opened) << within.detail;
    Refused beyond;
    peakWhileDecoding(archive, beyond, total - 1);
    EXPECT_FALSE(beyond.opened);
    EXPECT_EQ(beyond.error, ConsultationMessages::kTooManyPictures);
    EXPECT_NE(std::string(ConsultationMessages::kTooManyPictures).find("400 megapixels"), std::string::npos);
    EXPECT_EQ(ConsultationFile::kMaxTotalPixels, 400'000'000);
}

TEST_F(ConsultationFileTest, AManifestOfMostlyEmptyValuesIsRefusedBeforeItIsParsed)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    const std::string manifest = text(entriesOf(archive).at("consulta.json"));
    // The real index's fields first, then a list of empty objects: near the
    // size limit, and far past it.
    for (std::size_t bytes : {std::size_t(900) << 10, std::size_t(16) << 20}) {
        SCOPED_TRACE(bytes);
        std::string hostile = manifest.substr(0, manifest.size() - 1) + ",\"x\":[";
        hostile.reserve(bytes + 16);
        while (hostile.size() < bytes)
            hostile += "{},";
        hostile += "{}]}";
        const std::vector<std::uint8_t> file = rebuilt(archive, {{"consulta.json", hostile}});
        Refused r;
        const std::int64_t peak = peakWhileDecoding(file, r);
        EXPECT_FALSE(r.opened);
        EXPECT_EQ(r.error, "A consulta está danificada e não pode ser aberta.");
        // The text itself and the archive's buffers, not a node per value.
        EXPECT_LT(peak, std::int64_t(bytes) + (8 << 20));
    }
    // Strings are not counted: a long note in a field is one value.
    EXPECT_LT(manifest.size(), std::size_t(4) << 10);
}

TEST_F(ConsultationFileTest, TheMostCompositionsFitTheIndexLimits)
{
    TempFolder folder;
    const std::string jpeg = folder.file("cliente.jpg");
    const auto photo = samples::WritePhoto(jpeg, samples::Noise(40, 30, 1));
    ConsultationDocument doc;
    const CompositionModel one = samples::Composition(jpeg, photo, 3, true);
    for (int i = 0; i < ConsultationFile::kMaxCompositions; ++i)
        doc.compositions.push_back({one, samples::Window(i % 50)});
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(doc, archive));
    const std::string manifest = text(entriesOf(archive).at("consulta.json"));
    EXPECT_LT(manifest.size(), ConsultationFile::kMaxManifestBytes / 2);
    std::string error;
    const auto back = ConsultationFile::Decode(archive.data(), archive.size(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->compositions.size(), doc.compositions.size());
}

TEST_F(ConsultationFileTest, APhotoOrThumbnailLargerThanDeclaredIsRefusedAtItsHeader)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    // 4000 x 3000 of one colour: a small PNG, a 36 MB picture decoded.
    std::vector<std::uint8_t> large;
    ASSERT_TRUE(ImageFile::encode(Picture24(4000, 3000), ImageFormat::Png, {}, large));
    ASSERT_LT(large.size(), std::size_t(1) << 20);
    std::string manifest = text(entriesOf(archive).at("consulta.json"));
    // The PNG photo of the third composition, declared 50 x 70.
    ASSERT_NE(manifest.find("fotos/2.png"), std::string::npos) << manifest;
    for (const char *entry : {"fotos/2.png", "miniatura.png"}) {
        SCOPED_TRACE(entry);
        Refused r;
        peakWhileDecoding(rebuilt(archive, {{entry, text(large)}}), r);
        EXPECT_FALSE(r.opened);
        EXPECT_EQ(r.error, "A consulta está danificada e não pode ser aberta.");
        EXPECT_LT(g_largestAllocation.load(), std::size_t(16) << 20);
    }
}

TEST_F(ConsultationFileTest, APhotoFileNamedByAConsultationIsComparedBySizeBeforeItIsRead)
{
    TempFolder folder;
    const std::vector<std::uint8_t> bytes = {1, 2, 3, 4, 5};
    const std::string same = folder.file("igual.jpg"), other = folder.file("outra.jpg");
    std::ofstream(same, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), 5);
    std::ofstream(other, std::ios::binary).write("\1\2\3\4\6", 5);
    EXPECT_TRUE(PhotoBytes::FileHolds(same, bytes));
    EXPECT_FALSE(PhotoBytes::FileHolds(other, bytes));
    EXPECT_FALSE(PhotoBytes::FileHolds(folder.file("nao-existe.jpg"), bytes));
    EXPECT_FALSE(PhotoBytes::FileHolds(folder.path.string(), bytes));
    // 900 MB on the disk, sparse: naming it costs no read of it.
    const std::string huge = folder.file("enorme.jpg");
    {
        std::ofstream create(huge);
    }
    std::filesystem::resize_file(huge, std::uintmax_t(900) << 20);
    g_largestAllocation = 0;
    EXPECT_FALSE(PhotoBytes::FileHolds(huge, bytes));
    EXPECT_LT(g_largestAllocation.load(), std::size_t(1) << 20);
}

TEST_F(ConsultationFileTest, AZoomBeyondWhatFilesHoldIsRefusedAndTheOldLimitStillOpens)
{
    Consultation c;
    std::vector<std::uint8_t> archive;
    ASSERT_TRUE(ConsultationFile::Encode(c.doc, archive));
    const Refused far = decode(withManifestEdited(
        archive, "\"zoom\":50", "\"zoom\":" + std::to_string(ConsultationFile::kMaxStoredZoom + 1)));
    EXPECT_FALSE(far.opened);
    EXPECT_NE(far.detail.find("zoom"), std::string::npos) << far.detail;
    // Files written so far opened up to this zoom; the view sets at most its
    // own largest, so they still open.
    const Refused most = decode(withManifestEdited(
        archive, "\"zoom\":50", "\"zoom\":" + std::to_string(ConsultationFile::kMaxStoredZoom)));
    EXPECT_TRUE(most.opened) << most.detail;
}

} // namespace
