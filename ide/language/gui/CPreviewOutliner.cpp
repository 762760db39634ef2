#include "ide/language/gui/CPreviewOutliner.h"

#include "ide/language/gui/LanguageIcons.h"

#include <QRegularExpression>

namespace {

LanguageIcons::Icon outlineIcon(int kind)
{
    switch (kind) {
    case CodeOutlineListViewItem::AccessLabel:
        return LanguageIcons::AccessLabel;
    case CodeOutlineListViewItem::Class:
    case CodeOutlineListViewItem::Typedef:
    case CodeOutlineListViewItem::Struct:
    case CodeOutlineListViewItem::Enumeration:
        return LanguageIcons::Type;
    case CodeOutlineListViewItem::Function:
        return LanguageIcons::Function;
    case CodeOutlineListViewItem::Variable:
        return LanguageIcons::Variable;
    case CodeOutlineListViewItem::Conditional:
    case CodeOutlineListViewItem::Define:
    case CodeOutlineListViewItem::Include:
        return LanguageIcons::Directive;
    case CodeOutlineListViewItem::Marker:
        return LanguageIcons::Marker;
    default:
        return LanguageIcons::None;
    }
}

// The first group of the expression's first match in the text, or nothing.
bool firstCapture(const QRegularExpression &expression, const QString &text, QString &capture)
{
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch())
        return false;
    capture = match.captured(1);
    return true;
}

} // namespace

CodeOutlineListViewItem::CodeOutlineListViewItem(QTreeWidget *parent, int kind, const QString &scope, int line)
    : OutlineListViewItem(parent, line), m_kind(kind), m_scope(scope)
{
}

CodeOutlineListViewItem::CodeOutlineListViewItem(QTreeWidgetItem *parent, int kind, const QString &scope, int line)
    : OutlineListViewItem(parent, line), m_kind(kind), m_scope(scope)
{
}

CPreviewOutliner::CPreviewOutliner(QTreeWidget *list, QWidget *preview, LanguageIcons *icons, SettingLookup settings)
    : m_list(list), m_preview(preview), m_icons(icons), m_settings(std::move(settings))
{
}

CodeOutlineListViewItem *CPreviewOutliner::addItem(int kind, const QString &name, const QString &scope, int line)
{
    auto *made = m_parent ? new CodeOutlineListViewItem(m_parent, kind, scope, line)
                          : new CodeOutlineListViewItem(m_list, kind, scope, line);
    made->setName(name);
    m_current = made;
    made->setText(0, scope.isEmpty() ? name : scope + QStringLiteral("::") + name);
    if (m_icons)
        if (const LanguageIcons::Icon icon = outlineIcon(kind); icon != LanguageIcons::None)
            made->setPixmap(0, m_icons->icon(icon));
    return made;
}

void CPreviewOutliner::enter()
{
    m_parent = m_current;
    m_current = nullptr;
}

void CPreviewOutliner::leave()
{
    if (!m_parent)
        return;
    m_parent = dynamic_cast<CodeOutlineListViewItem *>(m_parent->parent());
    if (m_parent)
        m_current = m_parent->childCount() > 0 ? dynamic_cast<CodeOutlineListViewItem *>(
                                                     m_parent->child(m_parent->childCount() - 1))
                                               : nullptr;
    else
        m_current = m_list->topLevelItemCount() > 0 ? dynamic_cast<CodeOutlineListViewItem *>(
                                                          m_list->topLevelItem(m_list->topLevelItemCount() - 1))
                                                    : nullptr;
}

void CPreviewOutliner::closeGroup()
{
    // A marked comment stands in the run it interrupts; whatever is not of the run ends it.
    if (m_current && m_parent && m_current->kind() == CodeOutlineListViewItem::Marker && m_parent->isGroup()) {
        leave();
        return;
    }
    if (m_current && m_parent && m_current->kind() != CodeOutlineListViewItem::Conditional &&
        m_current->kind() == m_parent->kind())
        leave();
}

CodeOutlineListViewItem *CPreviewOutliner::addGrouped(const QString &name, int kind, const QString &scope,
                                                      const QString &group, int line, bool open)
{
    if (m_parent && m_parent->kind() == kind && m_parent->scope() == scope)
        return addItem(kind, name, scope, line);
    if (m_current && m_current->kind() == kind) {
        CodeOutlineListViewItem *first = m_current;
        QTreeWidgetItem *holder = first->parent();
        // The group takes the first row's place, and the row goes into it.
        const int at = holder ? holder->indexOfChild(first) : m_list->indexOfTopLevelItem(first);
        if (holder)
            holder->takeChild(at);
        else
            m_list->takeTopLevelItem(at);
        CodeOutlineListViewItem *groupItem = addItem(kind, group, scope, first->line());
        groupItem->addChild(first);
        groupItem->setGroup(true);
        groupItem->setExpanded(open);
        m_parent = groupItem;
        m_current = first;
    } else {
        closeGroup();
    }
    return addItem(kind, name, scope, line);
}

CodeOutlineListViewItem *CPreviewOutliner::addGroupedIf(const QString &key, const QString &name, int kind,
                                                        const QString &scope, const QString &group, int line, bool open)
{
    if (setting(key))
        return addGrouped(name, kind, scope, group, line, open);
    closeGroup();
    return addItem(kind, name, scope, line);
}

void CPreviewOutliner::directive(const QString &text, int line)
{
    static const QRegularExpression includeAngle(QStringLiteral("#include (<.*>)"));
    static const QRegularExpression includeQuote(QStringLiteral("#include (\".*\")"));
    static const QRegularExpression defineName(QStringLiteral("#define\\s+(\\w+)"));
    static const QRegularExpression undefName(QStringLiteral("#undef\\s+(\\w+)"));
    static const QRegularExpression ifdefName(QStringLiteral("#ifdef\\s+(\\w+)"));
    static const QRegularExpression ifndefName(QStringLiteral("#ifndef\\s+(\\w+)"));
    const QString t = text.simplified();
    QString capture;
    if (t.startsWith(QLatin1String("#include"))) {
        CodeOutlineListViewItem *made = addGroupedIf(QStringLiteral("Windows/Outline/Group Includes"), t,
                                                     CodeOutlineListViewItem::Include, QString(),
                                                     QStringLiteral("#includes"), line, false);
        if (firstCapture(includeAngle, t, capture))
            made->setName(capture);
        if (firstCapture(includeQuote, t, capture))
            made->setName(capture);
        return;
    }
    if (t.startsWith(QLatin1String("#define")) || t.startsWith(QLatin1String("#undef"))) {
        CodeOutlineListViewItem *made = addGroupedIf(QStringLiteral("Windows/Outline/Group Defines"), t,
                                                     CodeOutlineListViewItem::Define, QString(),
                                                     QStringLiteral("#defines"), line, false);
        if (firstCapture(t.startsWith(QLatin1String("#define")) ? defineName : undefName, t, capture))
            made->setName(capture);
        return;
    }
    closeGroup();
    if (t.startsWith(QLatin1String("#if")) || t.startsWith(QLatin1String("#region"))) {
        CodeOutlineListViewItem *made;
        if (t.startsWith(QLatin1String("#region"))) {
            const QString shown =
                setting(QStringLiteral("Windows/Outline/Hide Region Prefix")) ? t.mid(8).simplified() : t;
            made = addItem(CodeOutlineListViewItem::Conditional, shown, QString(), line);
            made->setExpanded(true);
        } else {
            const bool topLevel = m_parent == nullptr;
            made = addItem(CodeOutlineListViewItem::Conditional, t, QString(), line);
            made->setExpanded(topLevel);
        }
        enter();
        if (firstCapture(ifdefName, t, capture))
            made->setName(capture);
        if (firstCapture(ifndefName, t, capture))
            made->setName(capture);
        return;
    }
    if (t.startsWith(QLatin1String("#elif")) || t.startsWith(QLatin1String("#else"))) {
        leave();
        const bool topLevel = m_parent == nullptr;
        addItem(CodeOutlineListViewItem::Conditional, t, QString(), line)->setExpanded(topLevel);
        enter();
        return;
    }
    addItem(CodeOutlineListViewItem::Conditional, t, QString(), line);
    if (t.startsWith(QLatin1String("#endif")) || t.startsWith(QLatin1String("#endregion")))
        leave();
}

void CPreviewOutliner::commentMarker(const QString &word, int line)
{
    addItem(CodeOutlineListViewItem::Marker, word, QString(), line);
}

void CPreviewOutliner::beginItem(int kind, const QString &name, const QString &text, const QString &owner, int line)
{
    if (kind == CodeOutlineListViewItem::Class) {
        closeGroup();
        addItem(kind, text, owner, line);
    } else if (kind == CodeOutlineListViewItem::Function) {
        if (!owner.isEmpty() && m_current && m_current->scope() == owner) {
            addGrouped(text, kind, owner, owner + QStringLiteral(" methods"), line, true);
        } else {
            closeGroup();
            addItem(kind, text, owner, line)->setExpanded(true);
        }
    } else {
        closeGroup();
        addItem(kind, text, owner, line);
    }
    m_current->setName(name);
    m_current->setExpanded(true);
    enter();
}

void CPreviewOutliner::endItem()
{
    leave();
    if (m_current && m_current->kind() == CodeOutlineListViewItem::AccessLabel)
        leave();
}

void CPreviewOutliner::item(int kind, const QString &name, const QString &, int line)
{
    const auto insideRecord = [this] {
        return m_parent && (m_parent->kind() == CodeOutlineListViewItem::Struct ||
                            m_parent->kind() == CodeOutlineListViewItem::Class ||
                            m_parent->kind() == CodeOutlineListViewItem::AccessLabel);
    };
    switch (kind) {
    case CodeOutlineListViewItem::Class:
    case CodeOutlineListViewItem::Struct:
        addItem(kind, name, QString(), line);
        break;
    case CodeOutlineListViewItem::Function:
        closeGroup();
        addItem(kind, name, QString(), line);
        break;
    case CodeOutlineListViewItem::Variable:
        if (insideRecord())
            addItem(kind, name, QString(), line);
        else
            addGroupedIf(QStringLiteral("Windows/Outline/Group Top Level Items"), name, kind, QString(),
                         QStringLiteral("File scope variables"), line, false);
        break;
    case CodeOutlineListViewItem::Typedef:
        if (insideRecord())
            addItem(kind, name, QString(), line);
        else
            addGroupedIf(QStringLiteral("Windows/Outline/Group Top Level Items"), name, kind, QString(),
                         QStringLiteral("File scope typedefs"), line, false);
        break;
    default:
        closeGroup();
        addItem(kind, name, QString(), line);
        break;
    }
}

bool CPreviewOutliner::accessLabel(int access, int line)
{
    if (!setting(QStringLiteral("Windows/Outline/Group Visibility")))
        return false;
    bool inRecord = false;
    for (QTreeWidgetItem *up = m_current; up; up = up->parent()) {
        auto *row = dynamic_cast<CodeOutlineListViewItem *>(up);
        if (!row)
            break;
        if (row->kind() == CodeOutlineListViewItem::Class || row->kind() == CodeOutlineListViewItem::Struct) {
            inRecord = true;
            break;
        }
    }
    if (inRecord)
        while (m_parent && m_parent->kind() != CodeOutlineListViewItem::Class &&
               m_parent->kind() != CodeOutlineListViewItem::Struct)
            leave();
    QString label;
    switch (access) {
    case 1:
        label = QStringLiteral("public:");
        break;
    case 2:
        label = QStringLiteral("protected:");
        break;
    case 4:
        label = QStringLiteral("private:");
        break;
    default:
        return false;
    }
    if (!m_current && m_parent && m_parent->kind() == CodeOutlineListViewItem::AccessLabel)
        leave();
    addItem(CodeOutlineListViewItem::AccessLabel, label, QString(), line)->setExpanded(true);
    enter();
    return true;
}
