/*
 * Shows the save dialog as a non-native QFileDialog in save mode over the filter entries. It
 * starts on the remembered entry, or on BMP when that entry is out of range, and keeps the
 * dialog's default suffix in step with whichever entry is picked. Options edited through the extra
 * button go into a pending copy that is committed only when the save is accepted. On return,
 * ExtensionFor and WithExtension give a bare typed name its extension. Static hooks can replace
 * the file dialog and the options dialog; with a Runner set, Execute still applies the extension
 * rule to the FileName the hook leaves.
 */
#include "TSaveImageDialog.h"

#include "ExtensionIconProvider.h"
#include "FileDialogColumns.h"
#include "ImageDialogFilter.h"
#include "ImageFormat.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// A function-local static, so the hook starts empty and lasts for the program; an empty
// std::function lets the real dialog run.
TSaveImageDialog::Runner &runner()
{
    static TSaveImageDialog::Runner r;
    return r;
}
TSaveImageDialog::OptionsRunner &optionsRunner()
{
    static TSaveImageDialog::OptionsRunner r;
    return r;
}

// Asks imageFormatForPath about a dummy name "x.<extension>", so that only the suffix decides;
// true just for the six listed formats.
bool engineWrites(const QString &extension)
{
    switch (imageFormatForPath("x." + extension.toStdString())) {
    case ImageFormat::Bmp:
    case ImageFormat::Jpeg:
    case ImageFormat::Png:
    case ImageFormat::Gif:
    case ImageFormat::Tiff:
    case ImageFormat::Pcx:
        return true;
    default:
        return false;
    }
}
} // namespace

TSaveImageDialog::TSaveImageDialog(const QString &name, QWidget *owner)
    : QObject(owner), m_owner(owner), m_filter(ImageDialogFilter::Standard())
{
    setObjectName(name);
}

void TSaveImageDialog::SetRunner(Runner r)
{
    runner() = std::move(r);
}

void TSaveImageDialog::SetOptionsRunner(OptionsRunner r)
{
    optionsRunner() = std::move(r);
}

void TSaveImageDialog::SetOptions(const SaveOptions &options)
{
    m_options = options;
    // The whole struct is copied first, then only the quality is forced into range, e.g. 0 becomes
    // 1 and 150 becomes 100.
    m_options.jpegQuality = std::clamp(options.jpegQuality, 1, 100);
}

QString TSaveImageDialog::ExtensionFor(const QString &filter, int index, const QString &defaultExt)
{
    // An entry of several formats ("All graphics") or of one the engine
    // cannot write (ICO, AVI...) says nothing usable: the default applies.
    const QStringList extensions = ImageDialogFilter::Extensions(filter, index - 1);
    // Extensions that map to the same ImageFormat value count once, so an entry whose extensions
    // all resolve to one format still counts as a single format.
    QStringList formats;
    for (const QString &extension : extensions) {
        const ImageFormat format = imageFormatForPath("x." + extension.toStdString());
        const QString key = QString::number(int(format));
        if (!formats.contains(key))
            formats << key;
    }
    // An empty extension list leaves formats empty, so constFirst is never reached and the default
    // is returned.
    if (formats.size() == 1 && engineWrites(extensions.constFirst()))
        return extensions.constFirst();
    return defaultExt;
}

// Examples with "bmp": "foto" gives "foto.bmp", "foto." gives "foto.bmp", "foto.png" is unchanged,
// ".foto" gives ".foto.bmp", and "a.b/foto" gives "a.b/foto.bmp" because only the file part is
// inspected.
QString TSaveImageDialog::WithExtension(const QString &fileName, const QString &extension)
{
    if (fileName.isEmpty() || extension.isEmpty())
        return fileName;
    const QString file = QFileInfo(fileName).fileName();
    // A path ending in a separator has no file part and is returned as it is.
    if (file.isEmpty())
        return fileName;
    if (file.endsWith(QLatin1Char('.')))
        return fileName + extension;
    // A leading dot alone (".foto") is a name, not an extension.
    if (file.lastIndexOf(QLatin1Char('.')) > 0)
        return fileName;
    return fileName + QLatin1Char('.') + extension;
}

// Works on the caller's SaveOptions and writes to it only on OK; when a hook is set, the hook
// edits the options instead.
bool TSaveImageDialog::runOptions(QWidget *parent, SaveOptions &options)
{
    if (optionsRunner())
        return optionsRunner()(options);

    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("SaveOptionsDialog"));
    dialog.setWindowTitle(QStringLiteral("Opções de gravação"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *jpeg = new QGroupBox(QStringLiteral("JPEG"), &dialog);
    auto *row = new QHBoxLayout(jpeg);
    row->addWidget(new QLabel(QStringLiteral("Qualidade:"), jpeg));
    auto *slider = new QSlider(Qt::Horizontal, jpeg);
    slider->setRange(1, 100);
    slider->setMinimumWidth(160);
    auto *spin = new QSpinBox(jpeg);
    spin->setObjectName(QStringLiteral("JpegQuality"));
    spin->setRange(1, 100);
    // Each control drives the other. Qt emits valueChanged only on a real change, so the pair
    // settles after one round instead of looping.
    QObject::connect(slider, &QSlider::valueChanged, spin, &QSpinBox::setValue);
    QObject::connect(spin, &QSpinBox::valueChanged, slider, &QSlider::setValue);
    // Set after the connections, so the slider starts at the same value.
    spin->setValue(std::clamp(options.jpegQuality, 1, 100));
    row->addWidget(slider, 1);
    row->addWidget(spin);
    layout->addWidget(jpeg);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The spin box's range already keeps this value within 1..100.
    options.jpegQuality = spin->value();
    return true;
}

// Edits a copy and commits through SetOptions only on OK, so the clamp applies and Cancel leaves
// the stored options untouched.
bool TSaveImageDialog::EditOptions(QWidget *parent)
{
    SaveOptions edited = m_options;
    if (!runOptions(parent, edited))
        return false;
    SetOptions(edited);
    return true;
}

bool TSaveImageDialog::Execute()
{
    if (runner()) {
        if (!runner()(*this))
            return false;
        // The hook's FileName and FilterIndex go through the same naming rule as an interactive
        // run.
        m_fileName = WithExtension(m_fileName, ExtensionFor(m_filter, m_filterIndex, m_defaultExt));
        return true;
    }

    // Built once: the initial selection, the filterSelected handler and the final index lookup all
    // depend on these same strings.
    const QStringList entries = ImageDialogFilter::ToEntries(m_filter);
    // Declared first: the dialog's listing thread uses it until the dialog is gone.
    ExtensionIconProvider icons;
    QFileDialog dialog(m_owner, m_title.isEmpty() ? QStringLiteral("Salvar como") : m_title, m_initialDir);
    dialog.setObjectName(QStringLiteral("SaveImageDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(entries);
    dialog.setIconProvider(&icons);
    FileDialogColumns::Fit(dialog);
    const int start =
        (m_filterIndex >= 1 && m_filterIndex <= entries.size()) ? m_filterIndex : kBmpFilterIndex;
    if (start <= entries.size())
        dialog.selectNameFilter(entries.at(start - 1));
    // The dialog adds the suffix before it checks for an existing file, so
    // "foto" is asked about when "foto.bmp" is there.
    dialog.setDefaultSuffix(ExtensionFor(m_filter, start, m_defaultExt));
    QObject::connect(
        &dialog, &QFileDialog::filterSelected, &dialog, [this, &dialog, entries](const QString &f) {
            dialog.setDefaultSuffix(ExtensionFor(m_filter, int(entries.indexOf(f)) + 1, m_defaultExt));
        });
    if (!m_fileName.isEmpty())
        dialog.selectFile(m_fileName);

    // Options edited here count only if the save goes ahead.
    SaveOptions pending = m_options;
    auto *optionsButton = new QPushButton(QStringLiteral("Opções..."), &dialog);
    optionsButton->setObjectName(QStringLiteral("OptionsButton"));
    // Keeps the button from becoming the default, so Enter in the name field still accepts the
    // dialog.
    optionsButton->setAutoDefault(false);
    // The non-native dialog normally holds a button box; otherwise the button is appended to the
    // dialog's layout.
    if (auto *box = dialog.findChild<QDialogButtonBox *>())
        box->addButton(optionsButton, QDialogButtonBox::ActionRole);
    else if (dialog.layout())
        dialog.layout()->addWidget(optionsButton);
    QObject::connect(optionsButton, &QPushButton::clicked, &dialog,
                     [&dialog, &pending] { runOptions(&dialog, pending); });

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    // A filter text not found in entries gives -1 + 1 = 0, which leaves the remembered index as it
    // was.
    const int chosen = int(entries.indexOf(dialog.selectedNameFilter())) + 1;
    if (chosen >= 1)
        m_filterIndex = chosen;
    SetOptions(pending);
    // The dialog's suffix has usually been added already, in which case WithExtension leaves the
    // name alone; it only completes a name that still lacks an extension.
    m_fileName = WithExtension(dialog.selectedFiles().constFirst(),
                               ExtensionFor(m_filter, m_filterIndex, m_defaultExt));
    return true;
}
