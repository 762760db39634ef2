#include "kit/KestMessageBox.h"

#include "core/gui/GuiHostServices.h"
#include "kit/KestFrame.h"
#include "kit/KestLabel.h"
#include "kit/KitHost.h"
#include "kit/KitIcons.h"
#include "properties/PropertyValue.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr Qt::WindowFlags boxFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                     | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

int firstCodeWith(int flag, const int (&codes)[3])
{
    for (int code : codes)
        if (code & flag)
            return code & 0xff;
    return 0;
}

// The key of a text's mnemonic without modifiers; 0 when it has none.
int mnemonicKey(const QString &text)
{
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    return mnemonic.isEmpty() ? 0 : int(mnemonic[0].key());
}

}  // namespace

int KestMessageBox::ask(int iconType, QWidget *parent, const QString &caption, const QString &title,
                        const QString &text, int code1, int code2, int code3, PropertyValue *setting)
{
    const int codes[3] = {code1, code2, code3};
    const int answerWhenSet = firstCodeWith(AnswerWhenSet, codes);
    const int answerWhenClear = firstCodeWith(AnswerWhenClear, codes);
    if (answerWhenSet != 0 && setting && setting->toBool())
        return answerWhenSet;
    if (answerWhenClear != 0 && setting && !setting->toBool())
        return answerWhenClear;
    auto *box = new KestMessageBox(caption, title, text, iconType, code1, code2, code3, setting, answerWhenClear,
                                   parent, QString(), true);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box->exec();
}

KestMessageBox::KestMessageBox(const QString &caption, const QString &title, const QString &text, int iconType,
                               int code1, int code2, int code3, PropertyValue *setting, int answerWhenClearCode,
                               QWidget *parent, const QString &name, bool modal, Qt::WindowFlags flags)
    : KestDialog(parent, name, modal, QString(), QSize(-1, -1), flags | boxFlags), m_setting(setting),
      m_answerWhenClear(answerWhenClearCode)
{
    setTitle(QString());
    titleLabel()->hide();

    m_textLabel = new KestLabel(mainFrame());
    m_textLabel->setObjectName(QStringLiteral("message-box-text"));
    m_textLabel->setMinimumWidth(350);
    m_textLabel->setWordWrap(true);
    // Links go through linkActivated, which lets only web and mail links out.
    m_textLabel->setOpenExternalLinks(false);
    m_textLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_textLayout = new QVBoxLayout(mainFrame());
    m_textLayout->addWidget(m_textLabel, 100);
    m_textLayout->setContentsMargins(20, 20, 20, 20);

    buttonFrame(false);
    setButtons(code1, code2, code3, 0);

    if (setting) {
        KestFrame *frame = shownButtonFrame(false);
        m_checkBox = new QCheckBox(QStringLiteral("&Show this dialog next time"), frame);
        m_checkBox->setChecked(true);
        auto *row = new QHBoxLayout(frame);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(8);
        row->addSpacing(8);
        row->addWidget(m_checkBox);
        row->addStretch(100);
    }
    connect(m_textLabel, &QLabel::linkActivated, this, &KestMessageBox::linkActivated);

    setCaption(caption);
    m_textLabel->setText(text);

    titleLabel()->setGradient(iconGradient(iconType));
    titleLabel()->setIcon(icon(iconType));
    titleLabel()->setText(title);
    if (!title.isEmpty())
        titleLabel()->show();
    // Without a title the header band, icon included, is not shown at all.
    headerFrame()->setVisible(!title.isEmpty());
}

KestLinearGradient KestMessageBox::iconGradient(int iconType)
{
    switch (iconType) {
    case Information: return KestLinearGradient(44);
    case Warning: return KestLinearGradient(45);
    case Critical: return KestLinearGradient(46);
    case Question: return KestLinearGradient(44);
    case Success: return KestLinearGradient(40);
    default: return KestLinearGradient();
    }
}

QPixmap KestMessageBox::icon(int iconType)
{
    switch (iconType) {
    case Information: return kitIcon(KitIconId::Information);
    case Warning: return kitIcon(KitIconId::Warning);
    case Critical: return kitIcon(KitIconId::Critical);
    case Question: return kitIcon(KitIconId::Question);
    case Success: return kitIcon(KitIconId::Success);
    default: return QPixmap();
    }
}

void KestMessageBox::buttonClicked()
{
    if (m_setting && m_checkBox) {
        const bool checked = m_checkBox->checkState() != Qt::Unchecked;
        m_setting->setValue(m_answerWhenClear != 0 ? checked : !checked);
    }
    KestDialog::buttonClicked();
}

void KestMessageBox::accept()
{
    done(1);
}

void KestMessageBox::linkActivated(const QString &url)
{
    kitShowExternalUrl(this, url);
}

void KestMessageBox::keyPressEvent(QKeyEvent *event)
{
    QPushButton *escape = escapeIndex() >= 0 ? button(buttonCode(escapeIndex())) : nullptr;
    if (event->key() == Qt::Key_Escape && escape) {
        escape->animateClick();
        event->accept();
        return;
    }
    if (!(event->modifiers() & Qt::AltModifier) && event->key() != 0) {
        const QList<QPushButton *> buttons = findChildren<QPushButton *>();
        for (QPushButton *b : buttons) {
            const int key = mnemonicKey(b->text());
            if (key != 0 && key == event->key()) {
                b->animateClick();
                event->accept();
                return;
            }
        }
    }
    KestDialog::keyPressEvent(event);
}

void KestMessageBox::closeEvent(QCloseEvent *event)
{
    KestDialog::closeEvent(event);
    if (result() == 0 && escapeIndex() >= 0)
        setResult(buttonCode(escapeIndex()));
}

KestCheckMessageBox::KestCheckMessageBox(QWidget *parent, const QString &caption, const QString &text,
                                         const QPixmap &pixmap, int buttons, int defaultButton)
    : QDialog(parent, boxFlags)
{
    static const struct {
        int flag;
        const char *text;
    } table[] = {
        {Yes, "&Yes"}, {YesToAll, "Yes to &All"}, {Ok, "&OK"}, {Retry, "&Retry"}, {No, "&No"},
        {NoToAll, "No to A&ll"}, {Ignore, "&Ignore"}, {IgnoreAll, "I&gnore All"}, {Cancel, "&Cancel"},
    };
    setObjectName(QStringLiteral("kest-check-message-box"));
    setModal(true);
    setWindowTitle(caption);
    setMinimumWidth(600);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    auto *first = new QHBoxLayout;
    layout->addLayout(first);
    if (!pixmap.isNull()) {
        auto *picture = new QLabel(this);
        picture->setPixmap(pixmap);
        picture->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        first->addWidget(picture);
    }
    first->addWidget(new QLabel(text, this));
    auto *second = new QHBoxLayout;
    second->setSpacing(6);
    layout->addLayout(second);
    second->addStretch(1);
    for (const auto &entry : table) {
        if (!(buttons & entry.flag))
            continue;
        auto *button = new QPushButton(QString::fromLatin1(entry.text), this);
        const int flag = entry.flag;
        connect(button, &QPushButton::clicked, this, [this, flag] { buttonClicked(flag); });
        if (flag == defaultButton) {
            button->setDefault(true);
            button->setFocus();
        }
        second->addWidget(button);
        m_buttons << button;
    }
    second->addStretch(1);
    adjustSize();
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.left() + s.right()) / 2 - width() / 2, (s.top() + s.bottom()) / 2 - height() / 2);
    }
    beep();
}

void KestCheckMessageBox::buttonClicked(int flag)
{
    done(flag);
}
