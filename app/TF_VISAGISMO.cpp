/*
 * Shows a face reading in a dialog. On the left is the photo, cropped around the landmarks and
 * scaled to fit 420 by 500, with landmark outlines, dots and dashed measuring lines drawn over it.
 * On the right are the measures as percentages of the face's width, a combo of face shapes and the
 * advice for the shape shown. The constructor classifies the measures with the table to get the
 * shape read, clears a chosen key the table does not know, and builds the widgets. Picking in the
 * combo stores the key, with empty meaning the shape read, passes it to the choose callback if one
 * is set, and redraws the title and advice through showShape.
 */
#include "TF_VISAGISMO.h"

#include "Picture24.h"
#include "PictureImage.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Upper bounds of the drawn picture; the crop is scaled to fit inside both.
constexpr int kPictureWidth = 420;
constexpr int kPictureHeight = 500;

// The landmark groups drawn as lines, and whether each closes on itself.
struct Run
{
    int first, last;
    bool closed;
};
// Inclusive index ranges into the landmarks. The drawing reads points up to index 67.
constexpr Run kRuns[] = {{0, 16, false}, {17, 21, false}, {22, 26, false}, {27, 30, false}, {31, 35, false},
                         {36, 41, true}, {42, 47, true},  {48, 59, true},  {60, 67, true}};

// The photo around the face, with the points and the measures drawn over
// it, scaled to the dialog's picture.
QImage drawnFace(const Picture24 &photo, const FaceLandmarks &f, const FaceMeasures &m)
{
    // Bounding box of all landmark points, in photo pixels.
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
    for (const FacePoint &p : f.points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    // Room for the hairline above the brows and some of the hair.
    const double side = std::max(right - left, bottom - top);
    // Widened by 0.35 of the longer side left and right, 0.75 above and 0.25 below. Example:
    // points spanning 200 by 240 give side 240 and a box from 84 left and 180 above the points,
    // 368 wide and 480 tall.
    const QRectF around(left - 0.35 * side, top - 0.75 * side, right - left + 0.7 * side,
                        bottom - top + 1.0 * side);
    // Clipped to the photo. When the box lies wholly outside it, an empty image comes back and the
    // label shows no picture.
    const QRect crop = around.toAlignedRect().intersected(QRect(0, 0, photo.width(), photo.height()));
    if (crop.isEmpty())
        return {};
    const QImage whole = PictureImage::ToQImage(photo);
    // Fit inside both bounds: a 368 by 480 crop gives min(1.141, 1.042) = 1.042, so about 383 by
    // 500.
    const double scale =
        std::min(double(kPictureWidth) / crop.width(), double(kPictureHeight) / crop.height());
    QImage out = whole.copy(crop).scaled(int(crop.width() * scale), int(crop.height() * scale),
                                         Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Converted to a format QPainter can draw on, whatever format the photo's image has.
    out = out.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    // Photo coordinates to picture coordinates: shift by the crop's corner, then scale. up maps a
    // point of the face's upright frame back through FromUpright first.
    auto at = [&](const FacePoint &p) { return QPointF((p.x - crop.x()) * scale, (p.y - crop.y()) * scale); };
    auto up = [&](double x, double y) { return at(f.FromUpright({x, y})); };

    // Half-transparent white outlines joining each run's points in order.
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.2));
    for (const Run &r : kRuns) {
        QPainterPath path(at(f[r.first]));
        for (int i = r.first + 1; i <= r.last; ++i)
            path.lineTo(at(f[i]));
        if (r.closed)
            path.closeSubpath();
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 220, 0));
    for (const FacePoint &p : f.points)
        painter.drawEllipse(at(p), 2.2, 2.2);

    // The widths measured, and the length from the hairline to the chin.
    auto width = [&](int a, int b, QColor colour) {
        painter.setPen(QPen(colour, 2, Qt::DashLine));
        const FacePoint pa = f.Upright(f[a]), pb = f.Upright(f[b]);
        const double y = (pa.y + pb.y) / 2;
        painter.drawLine(up(pa.x, y), up(pb.x, y));
    };
    // Each pair of landmarks gets its own colour, so the three widths can be told apart.
    width(17, 26, QColor(80, 200, 255));
    width(1, 15, QColor(120, 255, 120));
    width(4, 12, QColor(255, 120, 200));
    const FacePoint chin = f.Upright(f.Chin());
    painter.setPen(QPen(QColor(255, 160, 60), 2, Qt::DashLine));
    // The length line runs straight down at the chin's x, from the hairline's height to the chin.
    painter.drawLine(up(chin.x, f.Hairline()), up(chin.x, chin.y));
    const FaceRect face = f.UprightFace();
    // The hairline across the upright face box's full width, in the same colour as the length
    // line.
    painter.drawLine(up(face.x, f.Hairline()), up(face.x + face.width, f.Hairline()));
    Q_UNUSED(m);
    return out;
}

QString number(double v, int decimals)
{
    // Decimal comma: 1.354 with 2 decimals gives "1,35".
    return QString::number(v, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

TF_VISAGISMO::TF_VISAGISMO(const Picture24 &photo, const FaceLandmarks &face, FaceShapeTable table,
                           std::string chosen, Choose choose, Translate translate, QWidget *parent)
    : QDialog(parent), m_table(std::move(table)), m_measures(FaceMeasures::Of(face)),
      m_chosen(std::move(chosen)), m_choose(std::move(choose)), m_translate(std::move(translate))
{
    setObjectName(QStringLiteral("F_VISAGISMO"));
    auto say = [this](const char *text) { return m_translate(QString::fromUtf8(text)); };
    setWindowTitle(say("Visagismo"));
    // The shape read from the photo. It stays fixed, while m_chosen follows the combo.
    m_read = m_table.Classify(m_measures).key;
    // An unknown key is treated as no choice, so the shape read is shown.
    if (!m_table.Find(m_chosen))
        m_chosen.clear();

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Pontos"));
    picture->setPixmap(QPixmap::fromImage(drawnFace(photo, face, m_measures)));
    picture->setMinimumSize(kPictureWidth / 2, kPictureHeight / 2);
    picture->setAlignment(Qt::AlignCenter);

    auto *measures = new QFormLayout;
    const FaceMeasures &m = m_measures;
    // Example: width 160 gives 0.625 per unit, so a length of 200 shows as 125 %. A zero width
    // makes every percentage 0.
    const double unit = m.width > 0 ? 100 / m.width : 0; // per cent of the face's width
    auto row = [&](const char *caption, const QString &value, const char *name) {
        auto *label = new QLabel(value, this);
        label->setObjectName(QString::fromLatin1(name));
        measures->addRow(say(caption), label);
    };
    row("Comprimento do rosto:", number(m.length * unit, 0) + QStringLiteral(" %"), "Comprimento");
    // Width is the base of the percentages, so its row is always 100 %.
    row("Largura do rosto:", QStringLiteral("100 %"), "Largura");
    row("Testa:", number(m.forehead * unit, 0) + QStringLiteral(" %"), "Testa");
    row("Maçãs do rosto:", number(m.cheekbones * unit, 0) + QStringLiteral(" %"), "Macas");
    row("Mandíbula:", number(m.jaw * unit, 0) + QStringLiteral(" %"), "Mandibula");
    row("Ângulo da mandíbula:", number(m.jawAngle, 0) + QStringLiteral("°"), "Angulo");
    row("Comprimento / largura:", number(m.LengthPerWidth(), 2), "Proporcao");

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("Formato"));
    QFont big = m_title->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_title->setFont(big);

    m_shapes = new QComboBox(this);
    m_shapes->setObjectName(QStringLiteral("FormatoEscolhido"));
    const FaceShapeRule *read = m_table.Find(m_read);
    // The first entry carries no key and stands for the shape read. It is labelled with the rule's
    // name, or with the raw key when the table has no such rule.
    m_shapes->addItem(say("Como lido na foto") + QStringLiteral(" (") +
                          QString::fromStdString(read ? read->name : m_read) + QStringLiteral(")"),
                      QString());
    for (const FaceShapeRule &r : m_table.Rules())
        m_shapes->addItem(QString::fromStdString(r.name), QString::fromStdString(r.key));
    // Set before the signal is connected, so the first selection does not call choose. When
    // findData returns -1, the first entry is selected.
    m_shapes->setCurrentIndex(std::max(0, m_shapes->findData(QString::fromStdString(m_chosen))));
    connect(m_shapes, &QComboBox::currentIndexChanged, this, [this] {
        m_chosen = m_shapes->currentData().toString().toStdString();
        if (m_choose)
            m_choose(m_chosen);
        showShape();
    });

    m_advice = new QLabel(this);
    m_advice->setObjectName(QStringLiteral("Conselho"));
    m_advice->setWordWrap(true);
    m_advice->setMinimumWidth(300);
    m_advice->setAlignment(Qt::AlignTop | Qt::AlignLeft);

    auto *right = new QVBoxLayout;
    right->addWidget(m_title);
    auto *choice = new QHBoxLayout;
    choice->addWidget(new QLabel(say("Formato:"), this));
    choice->addWidget(m_shapes, 1);
    right->addLayout(choice);
    right->addSpacing(8);
    right->addLayout(measures);
    right->addSpacing(8);
    right->addWidget(new QLabel(say("O que valoriza:"), this));
    right->addWidget(m_advice, 1);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(say("Fechar"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(picture, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->addWidget(buttons, 1, 0, 1, 2);
    // Fills the title and advice for the first time, since the selection above made no call to
    // showShape.
    showShape();
}

std::string TF_VISAGISMO::ShownShape() const
{
    // An empty choice means the stylist kept the shape read.
    return m_chosen.empty() ? m_read : m_chosen;
}

void TF_VISAGISMO::showShape()
{
    // A key with no rule is shown as it stands, with no advice.
    const FaceShapeRule *r = m_table.Find(ShownShape());
    const QString name = QString::fromStdString(r ? r->name : ShownShape());
    // The trailing star marks a shape the stylist chose over the one read.
    m_title->setText(m_translate(QStringLiteral("Rosto")) + QLatin1Char(' ') + name.toLower() +
                     (m_chosen.empty() ? QString() : QStringLiteral(" *")));
    m_advice->setText(QString::fromStdString(r ? r->advice : std::string()));
}
