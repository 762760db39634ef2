// The installation chooser and its remembered choice.
#include "kit/KestChooserDialog.h"

#include "core/Installations.h"
#include "core/RegistryStore.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

KestChooserRadioButton::KestChooserRadioButton(Installation *installation, QButtonGroup *group, QWidget *parent)
    : QRadioButton(installation->productName() + QLatin1Char(' ') + KestChooserDialog::versionText(*installation),
                   parent),
      m_installation(installation)
{
    setObjectName(QStringLiteral("kestrum-chooser-radio-button"));
    group->addButton(this);
}

KestChooserDialog::KestChooserDialog(const std::vector<Installation *> &installations, int target, QWidget *parent)
    : QDialog(parent), m_target(target)
{
    setObjectName(QStringLiteral("kestrum-chooser-dialog"));
    setModal(true);
    setWindowTitle(QStringLiteral("Kestrum Launcher"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *label = new QLabel(this);
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<p>There are multiple versions of Tarvex installed, please select which "
                                  "version of you want to use.</p>"));
    label->setWordWrap(true);
    layout->addWidget(label);

    auto *box = new QGroupBox(QStringLiteral("Select Installation"), this);
    auto *boxLayout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(this);
    layout->addWidget(box);

    const RegistryStore registry;
    const QString product = registry.value(rememberedKey(target, QStringLiteral("Product")));
    const QString version = registry.value(rememberedKey(target, QStringLiteral("Version")));

    KestChooserRadioButton *checked = nullptr;
    for (std::size_t i = 0; i < installations.size(); ++i) {
        Installation *installation = installations[i];
        auto *button = new KestChooserRadioButton(installation, group, box);
        boxLayout->addWidget(button);
        connect(button, &QAbstractButton::clicked, this, &KestChooserDialog::buttonClicked);
        // The first installation is only the fallback; of later ones that match the
        // remembered choice, the last wins.
        if (i == 0)
            checked = button;
        else if (installation->productName() == product && versionText(*installation) == version)
            checked = button;
    }
    if (checked) {
        checked->setChecked(true);
        m_selected = checked->installation();
    }

    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addItem(new QSpacerItem(150, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    auto *ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("kestrum-chooser-ok"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("kestrum-chooser-cancel"));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &KestChooserDialog::onOk);
    connect(cancel, &QPushButton::clicked, this, &KestChooserDialog::onCancel);
}

QString KestChooserDialog::rememberedKey(int target, const QString &entry)
{
    return QStringLiteral("Drevik/Kestrum Launcher/Last Selected/") + QString::number(target) + QLatin1Char('/')
        + entry;
}

QString KestChooserDialog::versionText(const Installation &installation)
{
    return installation.version().toString(true, true, true);
}

void KestChooserDialog::onOk()
{
    if (m_selected) {
        RegistryStore registry;
        registry.setValue(rememberedKey(m_target, QStringLiteral("Product")), m_selected->productName());
        registry.setValue(rememberedKey(m_target, QStringLiteral("Version")), versionText(*m_selected));
        registry.save();
    }
    done(1);
}

void KestChooserDialog::onCancel()
{
    done(0);
}

void KestChooserDialog::buttonClicked()
{
    if (auto *button = qobject_cast<KestChooserRadioButton *>(sender()))
        m_selected = button->installation();
}
