#include "ChangingConsultation.h"

#include "CompositionRenderer.h"

#include <string>

namespace {
const std::string kPrefix = "/salao/fotos/etapa-";

Picture24 photoOf(int k)
{
    // Big enough for a write to take a while, so kills land inside one.
    Picture24 p(640, 480);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            p.setPixel(x, y, (std::uint32_t((x * 13 + y * 7 + k * 29) * 2654435761u) >> 8) & 0xFFFFFFu);
    return p;
}

Picture24 hairOf(int k)
{
    Picture24 p(90, 110);
    p.fill(255, 255, 255);
    for (int y = 8; y < 100; ++y)
        for (int x = 6 + (k % 5); x < 80; ++x)
            p.setPixel(x, y, 0x301000u + std::uint32_t((k * 37 + y) % 200) * 0x000101u);
    return p;
}
} // namespace

ConsultationDocument ChangingConsultation::At(int k)
{
    ConsultationDocument d;
    const auto photo = CompositionModel::Share(photoOf(k));
    for (int i = 0; i < 2; ++i) {
        CompositionModel m;
        m.SetPhoto(kPrefix + std::to_string(k) + ".bmp", photo);
        m.SetHair({"Quenda5", "1", i + 1, "/salao/Quenda5/1/1.GIF"}, CompositionModel::Share(hairOf(k + i)));
        m.SetPlacement({40.0 + (k * 7 + i * 50) % 300, 30.0 + (k * 3) % 200, 90.0 + i * 10, 110.0});
        m.SetFlipped((k + i) % 2 == 1);
        m.SetHairVisible(true);
        WindowArrangement w;
        w.left = 10 * i;
        w.top = 10 * i;
        w.width = 400;
        w.height = 300;
        d.compositions.push_back({std::move(m), w});
    }
    d.active = k % 2;
    return d;
}

std::optional<int> ChangingConsultation::StepOf(const ConsultationDocument &document)
{
    if (document.compositions.empty())
        return std::nullopt;
    const std::string &file = document.compositions.front().model.PhotoFile();
    if (file.rfind(kPrefix, 0) != 0 || file.size() <= kPrefix.size() + 4)
        return std::nullopt;
    try {
        return std::stoi(file.substr(kPrefix.size()));
    } catch (...) {
        return std::nullopt;
    }
}

bool ChangingConsultation::LooksLike(const ConsultationDocument &document, int k)
{
    const ConsultationDocument expected = At(k);
    if (document.compositions.size() != expected.compositions.size() || document.active != expected.active)
        return false;
    for (std::size_t i = 0; i < expected.compositions.size(); ++i) {
        const CompositionModel &a = document.compositions[i].model;
        const CompositionModel &b = expected.compositions[i].model;
        if (!(CompositionRenderer::Render(a, CompositionRenderer::WholePhoto(a)) ==
              CompositionRenderer::Render(b, CompositionRenderer::WholePhoto(b))))
            return false;
    }
    return true;
}
