#include "install/setup/InstallCheckMessageBox.h"

#include "install/InstallMacros.h"
#include "install/InstallPrompts.h"
#include "install/setup/InstallPixmaps.h"

#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

struct ButtonName {
    int code;
    const char *text;
};

// The order is the order of the buttons from left to right.
constexpr ButtonName buttonNames[] = {
    {InstallButton::Yes, "&Yes"},       {InstallButton::YesToAll, "Yes to &All"},
    {InstallButton::Ok, "&OK"},         {InstallButton::Retry, "&Retry"},
    {InstallButton::No, "&No"},         {InstallButton::NoToAll, "No to A&ll"},
    {InstallButton::Ignore, "&Ignore"}, {InstallButton::IgnoreAll, "I&gnore All"},
    {InstallButton::Cancel, "&Cancel"},
};

} // namespace

QString InstallCheckMessageBox::buttonText(int code)
{
    for (const ButtonName &name : buttonNames)
        if (name.code == code)
            return QString::fromLatin1(name.text);
    return QString();
}

InstallCheckMessageBox::InstallCheckMessageBox(const QString &heading, const QString &text, int buttons,
                                               int defaultButton, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    InstallMacros &macros = InstallMacros::instance();
    setObjectName(QStringLiteral("install-check-message-box"));
    setModal(true);
    setWindowTitle(macros.expand(QStringLiteral("$(Product) $(Version) Setup")));
    setMinimumWidth(600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->setSpacing(4);

    auto *top = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setPixmap(installerIcon());
    top->addWidget(picture);
    top->addStretch();
    top->addSpacing(10);
    auto *headingLabel = new QLabel(macros.expand(heading), this);
    headingLabel->setObjectName(QStringLiteral("heading"));
    QFont bold = headingLabel->font();
    bold.setBold(true);
    headingLabel->setFont(bold);
    top->addWidget(headingLabel);
    top->addSpacing(10);
    top->addStretch();
    // As wide as the picture, so the heading stays centred.
    top->addSpacing(installerIcon().width());
    layout->addLayout(top);

    layout->addSpacing(10);
    auto *textLabel = new QLabel(macros.expand(text), this);
    textLabel->setObjectName(QStringLiteral("text"));
    textLabel->setTextFormat(Qt::RichText);
    textLabel->setWordWrap(true);
    textLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(textLabel);
    layout->addStretch();
    layout->addSpacing(20);

    auto *row = new QHBoxLayout;
    row->addStretch();
    for (const ButtonName &name : buttonNames) {
        if (!(buttons & name.code))
            continue;
        auto *push = new QPushButton(QString::fromLatin1(name.text), this);
        push->setObjectName(QStringLiteral("button-%1").arg(name.code, 0, 16));
        push->setProperty("installButton", name.code);
        push->setAutoDefault(false);
        const int code = name.code;
        connect(push, &QPushButton::clicked, this, [this, code] { buttonClicked(code); });
        if (code == defaultButton) {
            push->setDefault(true);
            push->setFocus();
        }
        row->addWidget(push);
    }
    row->addStretch();
    layout->addLayout(row);
    adjustSize();
}

QPushButton *InstallCheckMessageBox::button(int code) const
{
    for (QPushButton *push : findChildren<QPushButton *>())
        if (push->property("installButton").toInt() == code)
            return push;
    return nullptr;
}

void InstallCheckMessageBox::buttonClicked(int code)
{
    done(code);
}

void InstallCheckMessageBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QApplication::beep();
}

int InstallCheckMessageBox::ask(const QString &heading, const QString &text, int buttons, int defaultButton,
                                QWidget *parent)
{
    InstallCheckMessageBox box(heading, text, buttons, defaultButton, parent);
    // Escape and the close button reject with 0, which is "no button".
    return box.exec();
}
