/*
 * Builds the brush's row of controls and keeps the slider in scale steps rather than pixels. The
 * radius is read through BrushSizeScale each time, so the slider's position and the value
 * RadiusChanged sends follow the same geometric scale between the brush's own limits.
 */
#include "ClientHairBrushBar.h"

#include "BrushSizeScale.h"
#include "ClientHairBrush.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

ClientHairBrushBar::ClientHairBrushBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("F_PINCEL"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    LB_PINCEL = new QLabel(this);
    LB_PINCEL->setObjectName(QStringLiteral("LB_PINCEL"));
    SL_PINCEL = new QSlider(Qt::Horizontal, this);
    SL_PINCEL->setObjectName(QStringLiteral("SL_PINCEL"));
    // The slider starts on the step nearest the default radius, found by PositionFor over the
    // brush's limits.
    SL_PINCEL->setRange(0, BrushSizeScale::kSteps);
    SL_PINCEL->setValue(BrushSizeScale::PositionFor(
        ClientHairBrush::kDefaultRadius, ClientHairBrush::kMinRadius, ClientHairBrush::kMaxRadius));
    SL_PINCEL->setMinimumWidth(120);
    // Connected after the starting value is set, so building the bar emits nothing; each later
    // change sends the radius its step stands for, not the raw step.
    connect(SL_PINCEL, &QSlider::valueChanged, this, [this] { emit RadiusChanged(Radius()); });
    BT_DESFAZER = new QPushButton(this);
    BT_DESFAZER->setObjectName(QStringLiteral("BT_DESFAZER_TRACO"));
    BT_CONCLUIR = new QPushButton(this);
    BT_CONCLUIR->setObjectName(QStringLiteral("BT_CONCLUIR_PINCEL"));
    CB_POUPAR = new QCheckBox(this);
    CB_POUPAR->setObjectName(QStringLiteral("CB_POUPAR_CABELO"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(LB_PINCEL);
    row->addWidget(SL_PINCEL);
    row->addWidget(CB_POUPAR);
    row->addWidget(BT_DESFAZER);
    row->addWidget(BT_CONCLUIR);
    // An empty translator leaves the Portuguese captions.
    SetTexts({});
    hide();
}

void ClientHairBrushBar::SetTexts(const Translate &translate)
{
    const auto tr = [&](const char *text) {
        const QString s = QString::fromUtf8(text);
        // Without translate the text is used as it is; the & in each caption marks the control's
        // keyboard accelerator.
        return translate ? translate(s) : s;
    };
    LB_PINCEL->setText(tr("Tamanho do pincel:"));
    CB_POUPAR->setText(tr("&Poupar o Cabelo ao Lado"));
    BT_DESFAZER->setText(tr("&Desfazer Traço"));
    BT_CONCLUIR->setText(tr("&Concluir"));
    // New captions change the width the row needs, so the bar resizes to fit them.
    adjustSize();
}

int ClientHairBrushBar::Radius() const
{
    return BrushSizeScale::RadiusAt(SL_PINCEL->value(), ClientHairBrush::kMinRadius,
                                    ClientHairBrush::kMaxRadius);
}
