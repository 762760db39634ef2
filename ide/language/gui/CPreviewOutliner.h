// The C outline: the declaration parser's events over a C or C++ source turned into rows of the
// outline window's structure list. Classes and functions hold what is declared inside them,
// preprocessor conditionals and regions hold the lines up to their end, and runs of like rows
// (includes, defines, file-scope variables and typedefs, out-of-class methods of one class) are
// gathered under a group row as the outline settings choose.
#pragma once

#include "ide/language/gui/OutlineWindow.h"
#include "ide/language/sourcebrowser/SourceBrowserEventInterface.h"

#include <functional>

class LanguageIcons;

class CodeOutlineListViewItem : public OutlineListViewItem {
public:
    // Kinds 1 to 7 are the parser's symbol kinds.
    enum Kind {
        AccessLabel = 0, Class = 1, Function = 2, Variable = 3, Typedef = 4, Struct = 5, Enumeration = 6,
        Namespace = 7, Conditional = 8, Define = 9, Include = 10, Marker = 11
    };

    CodeOutlineListViewItem(QTreeWidget *parent, int kind, const QString &scope, int line);
    CodeOutlineListViewItem(QTreeWidgetItem *parent, int kind, const QString &scope, int line);

    int kind() const { return m_kind; }
    QString scope() const { return m_scope; }
    QString name() const override { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // A row that gathers a run of like rows.
    bool isGroup() const { return m_group; }
    void setGroup(bool group) { m_group = group; }

private:
    bool m_group = false;
    int m_kind;
    QString m_scope;
    QString m_name;
};

class CPreviewOutliner : public SourceBrowserEventInterface {
public:
    // A setting's Boolean value by key; a missing one is off.
    using SettingLookup = std::function<bool(const QString &key)>;

    CPreviewOutliner(QTreeWidget *list, QWidget *preview, LanguageIcons *icons = nullptr, SettingLookup settings = {});

    void directive(const QString &text, int line) override;
    void commentMarker(const QString &word, int line) override;
    void beginItem(int kind, const QString &name, const QString &text, const QString &owner, int line) override;
    void endItem() override;
    void item(int kind, const QString &name, const QString &text, int line) override;
    bool accessLabel(int access, int line) override;

    CodeOutlineListViewItem *current() const { return m_current; }
    CodeOutlineListViewItem *parent() const { return m_parent; }

private:
    CodeOutlineListViewItem *addItem(int kind, const QString &name, const QString &scope, int line);
    void enter();
    void leave();
    void closeGroup();
    CodeOutlineListViewItem *addGrouped(const QString &name, int kind, const QString &scope, const QString &group,
                                        int line, bool open);
    CodeOutlineListViewItem *addGroupedIf(const QString &setting, const QString &name, int kind, const QString &scope,
                                          const QString &group, int line, bool open);
    bool setting(const QString &key) const { return m_settings && m_settings(key); }

    QTreeWidget *m_list;
    QWidget *m_preview;
    LanguageIcons *m_icons;
    SettingLookup m_settings;
    CodeOutlineListViewItem *m_current = nullptr;
    CodeOutlineListViewItem *m_parent = nullptr;
};
