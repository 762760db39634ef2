#include "project/gui/MacroDialog.h"

#include "project/model/ProjectElement.h"
#include "project/model/ProjectSystem.h"
#include "properties/EnvironmentPropertyValue.h"
#include "properties/EnvironmentSettings.h"
#include "properties/EscapedList.h"
#include "properties/MacroSystem.h"
#include "properties/PropertyValue.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QPlainTextEdit *macroTextView(QWidget *parent, const QString &name, const QString &text, bool readOnly)
{
    auto *view = new QPlainTextEdit(parent);
    view->setObjectName(name);
    view->setPlainText(text);
    view->setReadOnly(readOnly);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    return view;
}

} // namespace

MacroDialog::MacroDialog(QWidget *parent, ProjectElement *node, const QString &configuration, ProjectSystem *projects,
                         EnvironmentSettings *settings, MacroSystem *macros)
    : KestDialog(parent, QStringLiteral("MacrosDialog"), true, QStringLiteral("Macros Dialog"), QSize(400, 200),
                 Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_settings(settings)
{
    setCaption(QStringLiteral("Macros"));
    if (!projects)
        node = nullptr;

    auto *header = new QHBoxLayout(headerFrame());
    header->setSpacing(10);
    m_header = new QLabel(node ? QStringLiteral("Build, Global and System macros") : QStringLiteral("Global and System macros"),
                          headerFrame());
    m_header->setObjectName(QStringLiteral("macros-header"));
    header->addWidget(m_header);

    auto *main = new QVBoxLayout(mainFrame());
    main->setSpacing(20);
    main->setContentsMargins(0, 0, 0, 0);
    auto addLabel = [&](const QString &text) { main->addWidget(new QLabel(text, mainFrame())); };
    if (node) {
        addLabel(QStringLiteral("Build macros for ") + node->displayName() + QLatin1Char(':'));
        QString text;
        // A map is in ascending name order.
        const MacroMap values = projects->macroValues(node, configuration);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            text += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
        m_build = macroTextView(mainFrame(), QStringLiteral("build-macros"), text, true);
        main->addWidget(m_build, 50);
        main->addSpacing(20);
    }
    addLabel(QStringLiteral("Global macros:"));
    QStringList globals;
    if (settings)
        if (PropertyValue *value = settings->setting(EnvironmentSettings::MacrosGlobalMacros))
            globals = value->toStringList(false);
    m_global = macroTextView(mainFrame(), QStringLiteral("global-macros"), globals.join(QLatin1Char('\n')), false);
    main->addWidget(m_global, 50);
    main->addSpacing(20);
    addLabel(QStringLiteral("System macros:"));
    const QStringList system = macros ? MacroSystem::macroListText(macros->systemMacros()) : QStringList();
    m_system = macroTextView(mainFrame(), QStringLiteral("system-macros"), system.join(QLatin1Char('\n')), true);
    main->addWidget(m_system, 50);

    setButtons(Ok | DefaultButton | AcceptButton, Cancel | EscapeButton, RejectButton);
    // The one thing to edit here; OK stays the default button.
    m_global->setFocus();
}

QStringList MacroDialog::globalMacroLines(const QString &text)
{
    QStringList lines;
    for (const QString &line : text.split(QLatin1Char('\n')))
        if (!line.isEmpty())
            lines << line;
    // Through the settings' list form and back, so the lines are exactly what the store keeps.
    return splitEscapedList(joinEscapedList(lines), false);
}

void MacroDialog::accept()
{
    if (m_settings)
        if (PropertyValue *value = m_settings->setting(EnvironmentSettings::MacrosGlobalMacros))
            value->setValue(globalMacroLines(m_global->toPlainText()));
    KestDialog::accept();
}
