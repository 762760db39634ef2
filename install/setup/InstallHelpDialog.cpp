#include "install/setup/InstallHelpDialog.h"

#include "core/ProductIdentity.h"
#include "install/InstallMacros.h"
#include "install/setup/InstallPixmaps.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

void addCentred(QVBoxLayout *layout, QWidget *widget)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(widget);
    row->addStretch();
    layout->addLayout(row);
}

} // namespace

InstallHelpDialog::InstallHelpDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("install-help-page"));
    auto *layout = new QVBoxLayout(this);
    addCentred(layout, new QLabel(QStringLiteral("<b>Kitsetup</b>"), this));
    auto *logo = new QLabel(this);
    logo->setPixmap(installerLogo());
    addCentred(layout, logo);
    addCentred(layout, new QLabel(QStringLiteral("Copyright \u00a9 ") + companyName() + QStringLiteral(". All rights reserved."), this));
    layout->addStretch();
    auto *about = new QLabel(
        InstallMacros::instance().expand(QStringLiteral("The installer will allow you to install, modify, repair or remove $(Product).")),
        this);
    about->setWordWrap(true);
    layout->addWidget(about);
    auto *steps = new QLabel(QStringLiteral("<p>Click Next to step through each installer stage, click Back to move to the "
                                            "previous installer stage and click Cancel to terminate the installation."),
                             this);
    steps->setWordWrap(true);
    layout->addWidget(steps);
    layout->addStretch();
}
