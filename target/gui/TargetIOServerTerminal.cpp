#include "target/gui/TargetIOServerTerminal.h"

#include "kit/KestPopupMenu.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/PropertyClass.h"

#include <QKeyEvent>

namespace {

const char colorsKey[] = "Debug Terminal/Use Window System Colors";

// The terminal's colour switch: the one the settings already hold, else a new one they keep.
EnvironmentPropertyValue *colorsSetting(QObject *terminal)
{
    EnvironmentSettings *settings = environmentSettings();
    if (settings)
        if (auto *known = dynamic_cast<EnvironmentPropertyValue *>(settings->findSetting(QLatin1String(colorsKey))))
            return known;
    auto *propertyClass = new PropertyClass(
        QLatin1String(colorsKey), QStringLiteral("Windows"), QStringLiteral("Debug Terminal Options"),
        QStringLiteral("Use Window System Colors"),
        QStringLiteral("Substitute window system colors for ANSI black background and white foreground."), true);
    if (settings)
        settings->adoptClass(propertyClass);
    auto *value = new EnvironmentPropertyValue(propertyClass, EnvironmentSettings::VersionStore);
    if (!settings) {
        // Nothing else owns them.
        value->setParent(terminal);
        QObject::connect(terminal, &QObject::destroyed, [propertyClass] { delete propertyClass; });
    }
    return value;
}

} // namespace

TargetIOServerTerminal::TargetIOServerTerminal(QWidget *parent, const QString &name) : TextLogWidget(parent, name)
{
    setCanPaste(true);
    m_colorsSetting = colorsSetting(this);
    connect(m_colorsSetting, &EnvironmentPropertyValue::changed, this, &TargetIOServerTerminal::settingChanged);
    applyTerminalColors();
}

TargetIOServerTerminal::~TargetIOServerTerminal() = default;

void TargetIOServerTerminal::removeEcho()
{
    // The echo is the pending lines joined by line breaks at the very end of the display.
    int count = completedLineCount();
    for (const QString &line : m_pending)
        count += int(line.size());
    removeLastCharacters(count, true);
}

void TargetIOServerTerminal::appendEcho()
{
    if (m_pending.size() > 1 || !m_pending.first().isEmpty())
        appendText(m_pending.join(u'\n'));
}

void TargetIOServerTerminal::writeText(const QString &text)
{
    if (text.isEmpty())
        return;
    beginUpdate();
    removeEcho();
    appendText(text);
    appendEcho();
    endUpdate(0);
}

QString TargetIOServerTerminal::readLine()
{
    if (m_pending.size() < 2)
        return QString();
    QString line = m_pending.takeFirst();
    // The service tells "no line yet" (null) from an empty line.
    if (line.isNull())
        line = QStringLiteral("");
    return line;
}

int TargetIOServerTerminal::takeCharacter()
{
    QString &first = m_pending.first();
    if (!first.isEmpty()) {
        const int character = first.at(0).unicode();
        first.remove(0, 1);
        return character;
    }
    if (m_pending.size() > 1) {
        m_pending.removeFirst();
        return 10;
    }
    return 0;
}

QString TargetIOServerTerminal::text() const
{
    QStringList lines;
    for (int line = 0; line < lineCount(); ++line)
        lines << lineText(line);
    return lines.join(u'\n');
}

void TargetIOServerTerminal::typeText(const QString &text)
{
    if (text.isEmpty())
        return;
    const QStringList pieces = text.split(u'\n');
    m_pending.last() += pieces.first();
    for (qsizetype i = 1; i < pieces.size(); ++i)
        m_pending.append(pieces[i]);
    appendText(text);
}

void TargetIOServerTerminal::deleteTypedCharacter()
{
    QString &typing = m_pending.last();
    if (typing.isEmpty())
        return;
    typing.chop(1);
    removeLastCharacters(1, false);
}

void TargetIOServerTerminal::pasteText(const QString &text)
{
    // Line ends become line feeds; other control characters would act on the display (a
    // carriage return erases the line) and take the echo apart from the pending input.
    QString typed;
    typed.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r') {
            typed += u'\n';
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (c == u'\n' || c == u'\t' || c.unicode() >= 32) {
            typed += c;
        }
    }
    typeText(typed);
}

void TargetIOServerTerminal::clear()
{
    m_pending = QStringList{QString()};
    TextLogWidget::clear();
}

void TargetIOServerTerminal::keyPressEvent(QKeyEvent *event)
{
    TextLogWidget::keyPressEvent(event);
    if (isModifierKey(event->key()))
        return;
    switch (event->key()) {
    case Qt::Key_Backspace:
        deleteTypedCharacter();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        typeText(QStringLiteral("\n"));
        event->accept();
        return;
    default:
        break;
    }
    // With Control or Meta held the key is a command (Ctrl+C is character 3), not a character.
    const QString text = event->text();
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (!command && isPrintableCharacter(text)) {
        typeText(text);
        event->accept();
    }
}

void TargetIOServerTerminal::populateContextMenu(KestPopupMenu *menu)
{
    TextLogWidget::populateContextMenu(menu);
    menu->addSeparator();
    QAction *colors = menu->addAction(QStringLiteral("Use Window System Colors"));
    colors->setCheckable(true);
    colors->setChecked(m_colorsSetting && m_colorsSetting->toBool());
    connect(colors, &QAction::toggled, this, [this](bool on) {
        if (m_colorsSetting)
            m_colorsSetting->setValue(on ? QStringLiteral("Yes") : QStringLiteral("No"));
    });
}

void TargetIOServerTerminal::applyTerminalColors()
{
    const bool windowSystem = !m_colorsSetting || m_colorsSetting->toBool();
    const QColor white = windowSystem ? palette().color(QPalette::Base) : QColor(Qt::white);
    const QColor black = windowSystem ? palette().color(QPalette::Text) : QColor(Qt::black);
    for (bool bright : {false, true}) {
        setPaletteColor(7, bright, white);
        setPaletteColor(0, bright, black);
    }
}
