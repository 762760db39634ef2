#include "app/kestrum/startup/SourceControlStartup.h"

#include "ide/scc/SourceControl.h"
#include "ide/scc/SourceControlLog.h"
#include "ide/shell/BuildLog.h"
#include "ide/shell/KestWindow.h"
#include "ide/shell/OutputPages.h"

#include <QPointer>

namespace {

const QString pageTitle = QStringLiteral("Version Control");

// Groups, messages and progress written into the page. The page belongs to the Output window,
// which may go before the source-control object: then the reports go nowhere.
class VersionControlPage final : public SourceControlLog {
public:
    explicit VersionControlPage(BuildLog *log) : m_log(log) {}

    void beginGroup(const QString &text, unsigned flags) override
    {
        if (m_log)
            m_log->beginGroup(text, flags);
    }
    void endGroup(const QString &text, const QString &secondText) override
    {
        if (m_log && m_log->currentGroup())
            m_log->endGroup(text, secondText);
    }
    bool hasCurrentGroup() const override { return m_log && m_log->currentGroup(); }
    void addMessage(const QString &text, unsigned flags) override
    {
        if (m_log)
            m_log->addMessage(text, flags);
    }
    void addTimedMessage(const QString &text, const QDateTime &start, int count) override
    {
        if (m_log)
            m_log->addSuccess(text, 0, start, count);
    }
    void addWarning(const QString &text) override
    {
        if (m_log)
            m_log->addWarning(text);
    }
    void addError(const QString &text) override
    {
        if (m_log)
            m_log->addError(text);
    }
    void setProgress(int count) override
    {
        if (BuildLogItem *group = m_log ? m_log->currentGroup() : nullptr)
            group->setProgress(count);
    }
    void setProgressTotal(int count) override
    {
        if (BuildLogItem *group = m_log ? m_log->currentGroup() : nullptr)
            group->setProgressTotal(count);
    }
    void clear() override
    {
        if (m_log)
            m_log->clear();
    }

private:
    QPointer<BuildLog> m_log;
};

} // namespace

void installSourceControl(KestWindow *window, SourceControl &object)
{
    QPointer<KestWindow> main(window);
    object.setLogFactory([main]() -> SourceControlLog * {
        if (!main)
            return nullptr;
        auto *log = new BuildLog(main, QStringLiteral("#Version_Control"));
        log->hide();
        main->addOutputLog(log, pageTitle);
        return new VersionControlPage(log);
    });
    QObject::connect(&object, &SourceControl::showLogRequested, window, [main] {
        OutputPages *output = main ? outputPagesOf(main) : nullptr;
        if (!output || !output->hasLog(pageTitle))
            return;
        output->showLog(pageTitle);
        if (auto *page = dynamic_cast<QWidget *>(output))
            main->showWindow(page);
    });
    window->addCommandReceiver(&object);
}
