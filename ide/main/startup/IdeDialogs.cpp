#include "ide/main/startup/IdeDialogs.h"

#include "ide/shell/KestWindow.h"
#include "ide/windows/GotoSymbolDialog.h"
#include "ide/windows/SourceBrowserSymbols.h"
#include "project/model/ProjectSystem.h"

namespace {

// The IDE has no source navigator yet: the chooser learns whether a solution is open, and that
// it is not indexed.
class UnindexedSymbols : public SourceBrowserSymbols {
public:
    bool projectLoaded() const override
    {
        const ProjectSystem *projects = projectSystem();
        return projects && projects->hasSolution();
    }
    bool indexed() const override { return false; }
    QList<Row> symbolRows() const override { return {}; }
    void showSymbol(const void *) override {}
};

} // namespace

IdeDialogs::IdeDialogs(KestWindow *window) : m_window(window), m_symbols(std::make_unique<UnindexedSymbols>()) {}

IdeDialogs::~IdeDialogs() = default;

QWidget *IdeDialogs::createGotoSymbolPopup(QWidget *parent)
{
    return new GotoSymbolDialog(m_symbols.get(), parent, QStringLiteral("GotoSymbolDialog"), {}, true);
}
