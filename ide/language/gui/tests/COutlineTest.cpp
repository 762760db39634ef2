// The C outline over the declaration parser: each case a source and the rows it gives (text,
// name, zero-based line, "+" for an open row, two blanks per level) with the outline settings on
// or off.
#include "ide/language/gui/COutline.h"

#include "ide/language/gui/tests/LanguageGuiTestApp.h"
#include "ide/search/LineSource.h"
#include "kit/KestListView.h"

#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

namespace {

class SourceLines : public OpenDocumentLines {
public:
    explicit SourceLines(const QString &text) : lines(text.split(QLatin1Char('\n'))) {}
    bool documentLines(const QString &, QStringList &out) const override
    {
        out = lines;
        return true;
    }
    QStringList lines;
};

QString outlineOf(const QString &source, bool settingsOn)
{
    languageGuiTestApp();
    KestListView list;
    SourceLines lines(source);
    buildCOutline(&list, nullptr, [settingsOn](const QString &) { return settingsOn; },
                  QStringLiteral("/outline/probe.c"), &lines, {QStringLiteral("FIXME")});
    QStringList rows;
    for (QTreeWidgetItemIterator it(&list); *it; ++it) {
        int depth = 0;
        for (QTreeWidgetItem *up = (*it)->parent(); up; up = up->parent())
            ++depth;
        auto *row = dynamic_cast<OutlineListViewItem *>(*it);
        rows << QString(depth * 2, QLatin1Char(' ')) + (*it)->text(0) + QStringLiteral(" | ") + row->name() +
                    QStringLiteral(" | ") + QString::number(row->line()) + ((*it)->isExpanded() ? QStringLiteral(" +") : QString());
    }
    return rows.join(QLatin1Char('\n'));
}

struct Case {
    const char *what;
    const char *source;
    bool settingsOn;
    const char *rows;
};

const Case cases[] = {
    {"includes gathered, the blank-less one keeping its text", "#include <stdio.h>\n#include \"local.h\"\n#include<stdlib.h>\nint x;", true,
     "#includes | #includes | 0\n  #include <stdio.h> | <stdio.h> | 0\n  #include \"local.h\" | \"local.h\" | 1\n"
     "  #include<stdlib.h> | #include<stdlib.h> | 2\nx | x | 3"},
    {"includes apart", "#include <stdio.h>\n#include \"local.h\"", false,
     "#include <stdio.h> | <stdio.h> | 0\n#include \"local.h\" | \"local.h\" | 1"},
    {"defines and undefs, leading blanks dropped", "   #define X 1\n#define Y(a) (a)\n#undef X\n#pragma once", true,
     "#defines | #defines | 0\n  #define X 1 | X | 0\n  #define Y(a) (a) | Y | 1\n  #undef X | X | 2\n#pragma once | #pragma once | 3"},
    {"conditionals nest, the inner one closed, the outline going on after #endif",
     "#ifdef DEBUG\nint a;\n#ifndef INNER\nint inner;\n#endif\n#else\nint b;\n#endif\nint c;", false,
     "#ifdef DEBUG | DEBUG | 0 +\n  a | a | 1\n  #ifndef INNER | INNER | 2\n    inner | inner | 3\n    #endif | #endif | 4\n"
     "#else | #else | 5 +\n  b | b | 6\n  #endif | #endif | 7\nc | c | 8"},
    {"a region without its prefix", "#region Init\nint e;\n#endregion\nint f;", true,
     "Init | Init | 0 +\n  e | e | 1\n  #endregion | #endregion | 2\nf | f | 3"},
    {"a region with its prefix", "#region Init\nint e;\n#endregion", false,
     "#region Init | #region Init | 0 +\n  e | e | 1\n  #endregion | #endregion | 2"},
    {"out-of-class methods of one class gathered", "int A::f(int x) { return x; }\nint A::g(void) { return 0; }\nint A::h(void) { return 1; }\nint main(void) { return 0; }", false,
     "A::A methods | A methods | 0 +\n  A::f (int x) | f | 0\n  A::g (void) | g | 1 +\n  A::h (void) | h | 2 +\nmain (void) | main | 3 +"},
    {"access labels hold the members after them",
     "class A {\npublic:\n    int f(int x);\n    typedef int inside;\nprivate:\n    int m;\n};", true,
     "A | A | 0 +\n  public: | public: | 1 +\n    f (int x) | f | 2 +\n    inside | inside | 3\n  private: | private: | 4 +\n    m | m | 5"},
    {"without visibility groups members go under the class", "class A {\npublic:\n    int f(int x);\nprivate:\n    int m;\n};", false,
     "A | A | 0 +\n  f (int x) | f | 2 +\n  m | m | 4"},
    {"file-scope variables and typedefs in groups of their own, a function ending them",
     "int c;\nint d;\ntypedef int t1;\ntypedef int t2;\nint main(void) { return 0; }", true,
     "File scope variables | File scope variables | 0\n  c | c | 0\n  d | d | 1\nFile scope typedefs | File scope typedefs | 2\n"
     "  t1 | t1 | 2\n  t2 | t2 | 3\nmain (void) | main | 4 +"},
    {"a marker comment inside a run stays in it and the next other row follows the group",
     "typedef int t1;\ntypedef int t2;\n// FIXME: mend this\n#region Init\nint e;\n#endregion", true,
     "File scope typedefs | File scope typedefs | 0\n  t1 | t1 | 0\n  t2 | t2 | 1\n  FIXME | FIXME | 2\n"
     "Init | Init | 3 +\n  e | e | 4\n  #endregion | #endregion | 5"},
    {"a typedef inside a struct", "struct S { int q; typedef int inner; };\nint after;", true,
     "S | S | 0 +\n  q | q | 0\n  inner | inner | 0\nafter | after | 1"},
};

TEST(COutline, RowsForEachCase)
{
    for (const Case &c : cases)
        EXPECT_EQ(outlineOf(QString::fromUtf8(c.source), c.settingsOn).toStdString(), std::string(c.rows)) << c.what;
}

TEST(COutline, UnbalancedAndBrokenSourcesAreHarmless)
{
    // More ends than beginnings, a body never closed, an #endif without #if.
    EXPECT_NO_FATAL_FAILURE(outlineOf(QStringLiteral("#endif\n#endif\n}\n}\nint x;"), true));
    const QString open = outlineOf(QStringLiteral("int f(void) {\n  if (1) {\n"), false);
    EXPECT_TRUE(open.startsWith(QStringLiteral("f (void) | f | 0"))) << open.toStdString();
    EXPECT_EQ(outlineOf(QStringLiteral("#else\nint y;\n#elif X\n"), false),
              QStringLiteral("#else | #else | 0 +\n  y | y | 1\n#elif X | #elif X | 2 +"));
}

} // namespace
