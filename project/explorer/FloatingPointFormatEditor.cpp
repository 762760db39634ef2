#include "project/explorer/FloatingPointFormatEditor.h"

#include "kit/KestLineEdit.h"
#include "properties/PropertyValue.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// The conversions in combo order: the entry text and the directive's letter.
struct Conversion {
    const char *entry;
    char letter;
};
constexpr Conversion conversions[] = {{"General (%g)", 'g'}, {"Fixed (%f)", 'f'}, {"Exponential (%e)", 'e'}};
constexpr int maximumPrecision = 12;
// A directive whose precision cannot be read shows this one.
constexpr int unreadPrecisionIndex = 8;

} // namespace

const char *FloatingPointFormatEditor::settingKey() { return "Environment/Debugger/Floating Point Format Display"; }

FloatingPointFormatEditor::FloatingPointFormatEditor(QWidget *parent, MacroSystem *macros)
    : PropertyEditor(nullptr, parent, QString(), macros)
{
    setCaption(QStringLiteral("Floating Point Format"));
    QFrame *main = mainFrame();
    main->setBackgroundRole(QPalette::Base);
    main->setAutoFillBackground(true);
    auto *grid = new QGridLayout(main);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(10);
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 100);
    m_format = new KestComboBox(false, main, QStringLiteral("format-combo:flat"));
    for (const Conversion &conversion : conversions)
        m_format->addItem(QString::fromLatin1(conversion.entry));
    m_precision = new KestComboBox(false, main, QStringLiteral("precision-combo:flat"));
    for (int n = 1; n <= maximumPrecision; ++n)
        m_precision->addItem(QString::number(n));
    grid->addWidget(new QLabel(QStringLiteral("Display format:"), main), 0, 0);
    grid->addWidget(m_format, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Precision:"), main), 1, 0);
    grid->addWidget(m_precision, 1, 1);
    setButtons(int(Ok) | DefaultButton | AcceptButton, int(Cancel) | EscapeButton | RejectButton);
}

void FloatingPointFormatEditor::setPropertyValue(PropertyValue *value)
{
    PropertyEditor::setPropertyValue(value);
    load(value ? value->value() : QString());
}

void FloatingPointFormatEditor::load(const QString &text)
{
    m_text = text;
    // "f" wins over "e", so a text holding both reads as fixed.
    m_format->setCurrentIndex(text.contains(QLatin1Char('f')) ? 1 : text.contains(QLatin1Char('e')) ? 2 : 0);
    QString digits = text.size() >= 2 ? text.mid(1, text.size() - 2) : QString();
    if (digits.startsWith(QLatin1Char('.')))
        digits.remove(0, 1);
    bool read = false;
    const uint precision = digits.toUInt(&read, 10);
    int index = unreadPrecisionIndex;
    if (read)
        index = precision == 0 ? 0 : int(qMin<uint>(precision, maximumPrecision)) - 1;
    m_precision->setCurrentIndex(index);
}

QString FloatingPointFormatEditor::value() const
{
    const int format = qBound(0, m_format->currentIndex(), int(std::size(conversions)) - 1);
    return QStringLiteral("%.") + QString::number(m_precision->currentIndex() + 1)
           + QLatin1Char(conversions[format].letter);
}
