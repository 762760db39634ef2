#include "ide/shell/AboutDialog.h"

#include "core/Banner.h"
#include "core/ProductIdentity.h"
#include "kit/KestFrame.h"
#include "kit/KestLabel.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QSysInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

QPixmap productPicture()
{
    QPixmap picture(600, 400);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 0, picture.height());
    gradient.setColorAt(0, QColor(0xf4, 0xf8, 0xfc));
    gradient.setColorAt(1, QColor(0xc6, 0xda, 0xee));
    painter.fillRect(picture.rect(), gradient);
    // The left half carries the name; the right half stays free for the texts written over it.
    painter.setPen(QColor(0x1d, 0x3b, 0x5c));
    QFont font = painter.font();
    font.setPointSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(28, 60, 280, 80), Qt::AlignLeft | Qt::AlignVCenter, productName());
    font.setPointSize(11);
    font.setBold(false);
    painter.setFont(font);
    painter.drawText(QRect(30, 130, 280, 30), Qt::AlignLeft | Qt::AlignVCenter, productFamilyTitle());
    return picture;
}

QString AboutDialog::platformText()
{
    QString kernel = QSysInfo::kernelType();
    if (!kernel.isEmpty())
        kernel[0] = kernel[0].toUpper();
    return kernel + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture();
}

QString AboutDialog::versionInfoText()
{
    QString text = QStringLiteral("<font color=\"#808080\">") + productFamilyTitle().toHtmlEscaped() +
                   QStringLiteral("<br/>Release ") + QString::fromStdString(releaseText()) + QStringLiteral("<br/>") +
                   platformText().toHtmlEscaped() + QStringLiteral("<br/>");
    for (const QString &line : noticeLines())
        text += QStringLiteral("<br/>") + QChar(0x00A9) + QLatin1Char(' ') + line.toHtmlEscaped();
    return text + QStringLiteral("</font>");
}

AboutDialog::AboutDialog(QWidget *mainWindow)
    : QDialog(mainWindow, Qt::CustomizeWindowHint | Qt::FramelessWindowHint | Qt::Dialog)
{
    setObjectName(QStringLiteral("AboutDialog"));
    setModal(true);
    QFont small = font();
    small.setPointSize(8);
    setFont(small);

    const QPixmap picture = productPicture();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new KestFrame(this, QStringLiteral("about-dialog-frame"));
    frame->setFrameColor(Qt::black);
    layout->addWidget(frame);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    auto *label = new KestLabel(frame);
    label->setFrameShape(QFrame::NoFrame);
    label->setPixmap(picture);
    frameLayout->addWidget(label);

    auto *ok = new QPushButton(QStringLiteral("OK"), label);
    ok->setObjectName(QStringLiteral("help-dialog-ok-button"));
    ok->setDefault(true);
    ok->setGeometry(picture.width() - 110, picture.height() - 50, 80, 24);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *info = new QTextBrowser(label);
    info->setObjectName(QStringLiteral("help-dialog-version-info"));
    info->setFrameShape(QFrame::NoFrame);
    info->setOpenLinks(false);
    QPalette palette = info->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Window, Qt::white);
    info->setPalette(palette);
    info->setHtml(versionInfoText());
    const int top = picture.height() / 2;
    info->setGeometry(310, top, picture.width() - 310, ok->y() - top);
}
