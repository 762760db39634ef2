#include "ide/search/binary/BinaryEditDialogs.h"

#include "ide/search/binary/BinaryEdit.h"
#include "kit/KestLineEdit.h"
#include "kit/KitValidators.h"
#include "kit/SpinBox.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>

namespace {

// A strip of two exclusive radio buttons in a titled box.
QGroupBox *radioStrip(QWidget *parent, const QString &title, const QString &name, QRadioButton *first,
                      QRadioButton *second)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(first);
    layout->addWidget(second);
    auto *group = new QButtonGroup(box);
    group->setExclusive(true);
    group->addButton(first);
    group->addButton(second);
    return box;
}

QPushButton *button(QWidget *parent, const QString &text, const QString &name)
{
    auto *made = new QPushButton(text, parent);
    made->setObjectName(name);
    return made;
}

} // namespace

// --- Find ---------------------------------------------------------------------------------------

BinaryEditFindDialog::BinaryEditFindDialog(BinaryEdit *editor)
    : QDialog(editor, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_editor(editor)
{
    setWindowTitle(QStringLiteral("Find"));
    setModal(true);
    m_text = new QRadioButton(QStringLiteral("&Text String"), this);
    m_text->setObjectName(QStringLiteral("radioTextSearch"));
    m_hex = new QRadioButton(QStringLiteral("&Hex Value"), this);
    m_hex->setObjectName(QStringLiteral("radioHexSearch"));
    m_hex->setChecked(true);
    QGroupBox *strip = radioStrip(this, QStringLiteral("Search for"), QStringLiteral("SearchInWhat"), m_text, m_hex);
    m_label = new QLabel(QStringLiteral("&Value : 0x"), this);
    m_label->setObjectName(QStringLiteral("m_lable1"));
    m_value = new QLineEdit(this);
    m_value->setObjectName(QStringLiteral("text1"));
    m_label->setBuddy(m_value);
    m_value->setValidator(new BaseValidator(m_value, QString(), 16));
    QPushButton *next = button(this, QStringLiteral("Find next"), QStringLiteral("findNext"));
    next->setDefault(true);
    QPushButton *cancel = button(this, QStringLiteral("Cancel"), QStringLiteral("cancel"));
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(strip);
    layout->addWidget(m_label);
    layout->addWidget(m_value);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(next);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setFixedSize(qMax(300, sizeHint().width()), qMax(75, sizeHint().height()));
    m_value->setFocus();

    connect(m_text, &QRadioButton::clicked, this, &BinaryEditFindDialog::upDateSearchType);
    connect(m_hex, &QRadioButton::clicked, this, &BinaryEditFindDialog::upDateSearchType);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(next, &QPushButton::clicked, this, &BinaryEditFindDialog::findNext);
}

void BinaryEditFindDialog::upDateSearchType()
{
    m_value->clear();
    const QValidator *old = m_value->validator();
    m_value->setValidator(nullptr);
    delete old;
    if (m_hex->isChecked()) {
        m_label->setText(QStringLiteral("&Value : 0x"));
        m_value->setValidator(new BaseValidator(m_value, QString(), 16));
    } else {
        m_label->setText(QStringLiteral("&Value :   "));
    }
}

void BinaryEditFindDialog::findNext()
{
    m_keepOpen = true;
    search();
}

void BinaryEditFindDialog::warn(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Input Warning"), text, QMessageBox::Ok, this);
    box.exec();
}

void BinaryEditFindDialog::search()
{
    QString text = m_value->text();
    if (text.isEmpty())
        return;
    if (m_text->isChecked()) {
        if (text.size() == 1)
            m_editor->findNextValue(text.at(0).unicode() > 0xFF ? 0u : unsigned(text.at(0).unicode()));
        else
            m_editor->findNextValue(text);
    } else {
        text.remove(QLatin1Char(' '));
        if (text.isEmpty())
            return;
        bool ok = false;
        if (text.size() <= 2) {
            const unsigned value = text.toUInt(&ok, 16);
            if (!ok) {
                m_value->clear();
                warn(QStringLiteral("Invalid argument."));
                return;
            }
            m_editor->findNextValue(value);
        } else {
            if (text.size() % 2) {
                warn(QStringLiteral("Please enter an even length argument."));
                return;
            }
            QString wanted;
            for (qsizetype i = 0; i < text.size(); i += 2) {
                const unsigned value = text.mid(i, 2).toUInt(&ok, 16);
                if (!ok) {
                    m_value->clear();
                    warn(QStringLiteral("Invalid argument."));
                    return;
                }
                wanted += QChar(char16_t(value));
            }
            m_editor->findNextValue(wanted);
        }
    }
    if (!m_keepOpen)
        accept();
}

void BinaryEditFindDialog::keyPressEvent(QKeyEvent *event)
{
    // Return does not press "Find next": the search runs only from the button.
    if (event->modifiers() == Qt::AltModifier && (event->key() == Qt::Key_T || event->key() == Qt::Key_H)) {
        (event->key() == Qt::Key_T ? m_text : m_hex)->setDown(true);
        event->accept();
    }
}

// --- Go to --------------------------------------------------------------------------------------

BinaryEditGotoDialog::BinaryEditGotoDialog(BinaryEdit *editor, const QString &name, quint32 highestAddress,
                                           quint32 lines)
    : QDialog(editor, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_editor(editor),
      m_highestAddress(highestAddress), m_lines(lines)
{
    setObjectName(name);
    setWindowTitle(QStringLiteral("Go To"));
    setModal(true);
    m_address = new QRadioButton(QStringLiteral("&Address"), this);
    m_address->setObjectName(QStringLiteral("radioAddresses"));
    m_address->setChecked(true);
    m_line = new QRadioButton(QStringLiteral("&Line"), this);
    m_line->setObjectName(QStringLiteral("radioLines"));
    QGroupBox *strip = radioStrip(this, QStringLiteral("Go to"), QStringLiteral("Goto"), m_address, m_line);
    auto *label = new QLabel(QStringLiteral("&Go to:"), this);
    label->setObjectName(QStringLiteral("m_lable1"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_spin = new SpinBox(0, int(qMin<quint32>(highestAddress, INT_MAX)), 1, this, QStringLiteral("spin"), 16);
    // The "0x" comes only once a radio button has been used.
    m_spin->setPrefix(QString());
    m_spin->setWrapping(true);
    m_spin->setMinimumWidth(qMax(40, m_spin->fontMetrics().horizontalAdvance(QStringLiteral("0x00000000")) + 30));
    m_spin->setValue(0);
    label->setBuddy(m_spin);
    QPushButton *go = button(this, QStringLiteral("Go"), QStringLiteral("Go"));
    go->setDefault(true);
    QPushButton *cancel = button(this, QStringLiteral("Cancel"), QStringLiteral("cancel"));
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(strip);
    layout->addWidget(label);
    layout->addWidget(m_spin);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(go);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    setFixedWidth(qMax(300, sizeHint().width()));
    setMinimumHeight(20);
    setMaximumHeight(qMax(100, sizeHint().height()));

    connect(m_address, &QRadioButton::clicked, this, &BinaryEditGotoDialog::upDateSearchType);
    connect(m_line, &QRadioButton::clicked, this, &BinaryEditGotoDialog::upDateSearchType);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(go, &QPushButton::clicked, this, &BinaryEditGotoDialog::gotoValue);
}

void BinaryEditGotoDialog::upDateSearchType()
{
    if (m_address->isChecked()) {
        m_spin->setRange(0, int(qMin<quint32>(m_highestAddress, INT_MAX)));
        m_spin->setRadix(16);
        m_spin->setPrefix(QStringLiteral("0x"));
        m_spin->setValue(0);
    } else {
        m_spin->setRange(1, int(qMin<quint32>(m_lines, INT_MAX)));
        m_spin->setRadix(10);
        m_spin->setPrefix(QString());
        m_spin->setValue(1);
    }
}

void BinaryEditGotoDialog::gotoValue()
{
    m_spin->interpretText();
    if (m_address->isChecked())
        m_editor->findAddress(unsigned(m_spin->value()));
    else
        m_editor->setTopLine(m_spin->value() - 1);
    // The status bar shows where the caret went while the dialog stays open.
    emit m_editor->finished();
}

void BinaryEditGotoDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::AltModifier && (event->key() == Qt::Key_A || event->key() == Qt::Key_L)) {
        m_address->setDown(event->key() == Qt::Key_A);
        event->accept();
    }
}

// --- Paste --------------------------------------------------------------------------------------

BinaryEditPasteDialog::BinaryEditPasteDialog(QWidget *parent, const QString &name, const QStringList &formats,
                                             QString *result)
    : QDialog(parent, Qt::Tool), m_result(result)
{
    setObjectName(name);
    setModal(true);
    m_combo = new KestComboBox(false, this, QStringLiteral("combo1"));
    m_combo->addItems(formats);
    QPushButton *ok = button(this, QStringLiteral("OK"), QStringLiteral("OK"));
    ok->setDefault(true);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_combo, 1);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, &BinaryEditPasteDialog::selectedType);
}

void BinaryEditPasteDialog::selectedType()
{
    if (m_result)
        *m_result = m_combo->currentText();
    accept();
}
