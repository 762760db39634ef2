// The find window: the find-in-files controls with their folding options panel, the refine box
// that filters the results, and the result list, a build log with one group per file. The
// search itself is the find-in-files engine; the window feeds it the files of the context and
// takes its rows. It is the IDE's one taker of find-in-files requests (FindInFiles) and a
// locator, so the next and previous location commands walk its hits.
#pragma once

#include "ide/search/FindInFilesSearch.h"
#include "ide/shell/KestDockWindow.h"
#include "ide/shell/LocateInterface.h"
#include "ide/shell/ShellContext.h"
#include "project/tools/TagSearch.h"

#include <QStringList>

#include <functional>
#include <memory>

class BuildLog;
class BuildLogItem;
class CodeEdit;
class DisclosureWidget;
class EnvironmentPropertyValue;
class FileSelectorComboBox;
class FindComboBox;
class KestComboBox;
class PropertyCheckBox;
class QLabel;
class QToolButton;
class SearchBox;
struct Bookmark;

// What start-up hands the window: settings and project system, the explorer's active project
// and the chosen configuration, the file-type filters ("C Files|c;h") of its pattern list, and
// the site of the window per perspective in the IDE's layout (without one: "DockLeftMiddle").
struct FindWindowSources {
    ShellContext shell;
    std::function<QString(const QString &perspective)> dockSite;
    std::function<QString()> activeProject;
    std::function<QString()> configuration;
    QStringList fileFilters;
};

class FindWindow : public KestDockWindow, public LocateInterface, public FindInFiles {
    Q_OBJECT
    // The status the refine box shows as its hint, for scripted checks.
    Q_PROPERTY(QString statusText READ statusText)
    Q_PROPERTY(bool searching READ busy)
public:
    FindWindow(const QString &title, const QPixmap &icon, const QString &commandId, QWidget *parent,
               const QString &name, FindWindowSources sources);
    ~FindWindow() override;

    QString defaultDockSite(const QString &perspective) const override;

    // Runs a whole search with the options, shown in the window's controls first; a request
    // while a search runs is dropped (see busy()).
    void findInFiles(const FindParameters &options) override;
    bool busy() const;
    QString statusText() const;

    void locateNext() override;
    void locatePrevious() override;

    // The options the controls hold.
    void optionsFromWidgets(FindParameters &options) const;
    void addToHistories();
    // An editable combo takes the text as its edit text; another selects its first item of
    // exactly that text. An empty text changes nothing.
    static void selectComboText(KestComboBox *combo, const QString &text, bool editable);
    // The pattern list's entry for a file-type filter: "C Files (*.c *.h)".
    static QString fileTypeItemText(const QString &filter);

    FindComboBox *findCombo() const { return m_findCombo; }
    FindComboBox *replaceCombo() const { return m_replaceCombo; }
    KestComboBox *contextCombo() const { return m_contextCombo; }
    KestComboBox *patternCombo() const { return m_patternCombo; }
    FileSelectorComboBox *folderCombo() const { return m_folderCombo; }
    QToolButton *findButton() const { return m_findButton; }
    QToolButton *replaceButton() const { return m_replaceButton; }
    DisclosureWidget *optionsDisclosure() const { return m_optionsDisclosure; }
    QWidget *optionsPanel() const { return m_optionsPanel; }
    QWidget *locationPanel() const { return m_locationPanel; }
    QLabel *folderLabel() const { return m_folderLabel; }
    SearchBox *refineBox() const { return m_refineBox; }
    BuildLog *resultLog() const { return m_resultLog; }
    PropertyCheckBox *matchCaseBox() const { return m_matchCaseBox; }
    PropertyCheckBox *wholeWordBox() const { return m_wholeWordBox; }
    PropertyCheckBox *regexpBox() const { return m_regexpBox; }
    PropertyCheckBox *dependenciesBox() const { return m_dependenciesBox; }

public slots:
    void findAllOrStop();
    void findAll();
    void replaceAll();
    void stopFind();
    void findStringChanged(const QString &text);
    void findStringReturnPressed();
    void refineResultsConcealed();
    void refineResultsRevealed();
    void filterResults();
    void updateTitle();
    void updateAppearance();
    void contextChanged();
    void fileTypeChanged();
    void optionsRevealed();
    void optionsConcealed();

signals:
    // A hit chosen in the list (the result log's own signal carries it too).
    void locateBookmark(const Bookmark &link);

private:
    class Host;
    friend class Host;
    void showOptions(const FindParameters &options);
    // The open code editors in the host's order, and the one in front.
    QList<CodeEdit *> openEditors() const;
    CodeEdit *currentEditor() const;
    EnvironmentPropertyValue *setting(const char *key) const;
    void setSetting(const char *key, const QString &text);
    QString settingText(const char *key) const;

    FindWindowSources m_sources;
    std::unique_ptr<Host> m_host;
    std::unique_ptr<FindInFilesSearch> m_search;
    FindComboBox *m_findCombo = nullptr;
    QLabel *m_inLabel = nullptr;
    KestComboBox *m_contextCombo = nullptr;
    QToolButton *m_findButton = nullptr;
    DisclosureWidget *m_optionsDisclosure = nullptr;
    QWidget *m_optionsPanel = nullptr;
    FindComboBox *m_replaceCombo = nullptr;
    QToolButton *m_replaceButton = nullptr;
    QWidget *m_locationPanel = nullptr;
    QLabel *m_folderLabel = nullptr;
    FileSelectorComboBox *m_folderCombo = nullptr;
    QLabel *m_patternLabel = nullptr;
    KestComboBox *m_patternCombo = nullptr;
    QLabel *m_settingsLabel = nullptr;
    PropertyCheckBox *m_matchCaseBox = nullptr;
    PropertyCheckBox *m_wholeWordBox = nullptr;
    PropertyCheckBox *m_regexpBox = nullptr;
    PropertyCheckBox *m_dependenciesBox = nullptr;
    SearchBox *m_refineBox = nullptr;
    BuildLog *m_resultLog = nullptr;
    BuildLogItem *m_group = nullptr;
};
