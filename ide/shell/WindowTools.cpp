// The main window's tools: made at construction, the configured ones and the search providers
// when the user interface is built.

#include "ide/shell/WindowTools.h"

#include "core/ProductIdentity.h"
#include "ide/commands/GUIBuilder.h"
#include "ide/commands/icons/CommandIcons.h"
#include "ide/commands/tools/InternalBuildTool.h"
#include "ide/commands/tools/InternalTool.h"
#include "ide/commands/tools/ToolAction.h"
#include "ide/shell/KestToolHost.h"
#include "ide/shell/KestWindow.h"
#include "kit/KestPopupMenu.h"
#include "properties/EnvironmentSettings.h"

#include <memory>
#include <vector>

void WindowTools::createBuiltinTools(KestWindow &window)
{
    toolHost = new KestToolHost(&window);
    auto icon = [](const char *key) { return commandIconSet(QLatin1String(key)); };
    KestWindow *parent = &window;
    tools << new DisassemblerTool(toolHost, icon("tool-disassembler"), parent, QStringLiteral("Tool.Disassembler"))
          << new CodeEditorTool(toolHost, icon("tool-code-editor"), parent, QStringLiteral("Tool.CodeEditor"))
          << new BinaryEditorTool(toolHost, icon("tool-binary-editor"), parent, QStringLiteral("Tool.BinaryEditor"))
          << new DefaultBrowserTool(toolHost, icon("tool-web-browser"), parent,
                                    QStringLiteral("Tool.SystemWebBrowser"))
          << new CodeAnalyzerTool(toolHost, QIcon(), parent, QStringLiteral("Tool.CodeAnalyzer"))
          << new PreprocessorTool(toolHost, QIcon(), parent, QStringLiteral("Tool.Preprocessor"))
          << new SyntaxCheckerTool(toolHost, QIcon(), parent, QStringLiteral("Tool.SyntaxChecker"))
          << new CodeFormatterTool(toolHost, QIcon(), parent, QStringLiteral("Tool.CodeFormatter"));
}

void WindowTools::loadConfiguredTools(KestWindow &window, GUIBuilder *builder)
{
    ToolTextTable texts;
    std::vector<std::unique_ptr<ExternalTool>> loaded;
    // A missing or unreadable tools file gives no tools.
    loadExternalToolsFile(userSettingsDirectory() + QLatin1String("/tools.xml"), texts, toolHost, &window, loaded);
    if (builder) {
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            builder->setText(it.key(), it.value());
    }
    for (std::unique_ptr<ExternalTool> &tool : loaded) {
        new ToolAction(tool.get());
        configuredTools << tool.release();  // the window is its parent
    }
}

void WindowTools::loadSearchProviders(KestWindow &window, GUIBuilder &builder, KestPopupMenu *menu)
{
    std::vector<std::unique_ptr<WebSearchTool>> providers;
    builder.loadSearchProviders(toolHost, &window, providers);
    for (std::unique_ptr<WebSearchTool> &provider : providers) {
        if (menu)
            provider->action()->addTo(menu);
        searchProviders << provider.release();  // the window is its parent
    }
}
