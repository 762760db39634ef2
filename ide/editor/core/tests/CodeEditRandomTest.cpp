// Undo and redo are exact: random edits, typing, undo and redo on an editor and on a plain
// list-of-strings model that keeps a snapshot per undo step, compared after every step, for
// several seeds in every undo mode.
#include "ide/editor/core/CodeEditCore.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringList>

#include <vector>

namespace {

class PlainEditor : public CodeEditCore {
public:
    PlainEditor() { buffer().appendLine(QString()); }
};

// The document as a list of lines with the editor's rules written out plainly.
struct Model {
    QStringList lines{QString()};

    QString text() const { return lines.join(QLatin1Char('\n')); }

    static QStringList split(const QString &text)
    {
        QStringList parts = text.split(QLatin1Char('\n'));
        for (QString &p : parts)
            if (p.endsWith(QLatin1Char('\r')))
                p.chop(1);
        return parts;
    }
    void materialise(CodeBufferPosition p)
    {
        while (lines.size() <= p.line)
            lines << QString();
        if (p.column > lines[p.line].size())
            lines[p.line] += QString(p.column - lines[p.line].size(), QLatin1Char(' '));
    }
    void insert(CodeBufferPosition p, const QString &text)
    {
        materialise(p);
        const QStringList parts = split(text);
        const QString head = lines[p.line].left(p.column);
        const QString rest = lines[p.line].mid(p.column);
        if (parts.size() == 1) {
            lines[p.line] = head + parts[0] + rest;
            return;
        }
        lines[p.line] = head + parts[0];
        for (int i = 1; i < parts.size(); ++i)
            lines.insert(p.line + i, parts[i] + (i == parts.size() - 1 ? rest : QString()));
    }
    void remove(CodeBufferPosition b, CodeBufferPosition e)
    {
        materialise(b);
        if (e.line >= lines.size())
            e = {int(lines.size()) - 1, int(lines.last().size())};
        if (e < b)
            return;
        if (b.line == e.line) {
            lines[b.line].remove(b.column, e.column - b.column);
            return;
        }
        lines[b.line] = lines[b.line].left(b.column) + lines[e.line].mid(e.column);
        for (int i = e.line; i > b.line; --i)
            lines.removeAt(i);
    }
};

class RandomEdits : public testing::TestWithParam<std::tuple<int, int>> {};

QString randomText(QRandomGenerator &rng, bool allowBreaks)
{
    static const QString alphabet = QStringLiteral("abcxyz  \t{}");
    QString s;
    const int n = 1 + int(rng.bounded(rng.bounded(4) == 0 ? 12 : 3));
    for (int i = 0; i < n; ++i) {
        const int r = int(rng.bounded(20));
        if (allowBreaks && r == 0)
            s += QLatin1Char('\n');
        else if (allowBreaks && r == 1)
            s += QStringLiteral("\r\n");
        else if (r == 2)
            s += QLatin1Char('\r');
        else
            s += alphabet[int(rng.bounded(int(alphabet.size())))];
    }
    return s;
}

TEST_P(RandomEdits, MatchThePlainModelAfterEveryStep)
{
    const auto [mode, seed] = GetParam();
    QRandomGenerator rng(quint32(seed * 7919 + mode));
    PlainEditor e;
    e.setUndoMode(mode);
    Model m;
    std::vector<QStringList> undoStates;
    std::vector<QStringList> redoStates;

    auto randomPosition = [&](int extraLines, int extraColumns) {
        const int line = int(rng.bounded(int(m.lines.size()) + extraLines));
        const int length = line < m.lines.size() ? int(m.lines[line].size()) : 0;
        return CodeBufferPosition(line, int(rng.bounded(length + 1 + extraColumns)));
    };
    auto orderedPair = [&]() {
        CodeBufferPosition a = randomPosition(rng.bounded(8) == 0 ? 2 : 0, 2);
        CodeBufferPosition b = rng.bounded(3) == 0 ? CodeBufferPosition(a.line, a.column + int(rng.bounded(4)))
                                                   : randomPosition(rng.bounded(8) == 0 ? 2 : 0, 2);
        if (b < a)
            swapPositions(a, b);
        return std::pair{a, b};
    };

    for (int step = 0; step < 5000; ++step) {
        const QStringList before = m.lines;
        const std::size_t undoBefore = e.undoList().size();
        const int op = int(rng.bounded(100));
        bool history = false;
        std::string what;
        if (op < 25) {
            what = "type";
            const QString t = rng.bounded(4) == 0 ? QStringLiteral(" ") : randomText(rng, false).left(1);
            if (rng.bounded(10) == 0) {
                auto [a, b] = orderedPair();
                e.setSelection(b, a);
            } else if (rng.bounded(3) == 0) {
                e.moveCaret(randomPosition(1, 2));
            }
            if (rng.bounded(15) == 0)
                e.setOverwriteMode(!e.overwriteMode());
            if (e.hasSelection()) {
                const CodeBufferPosition b = e.selection().begin();
                m.remove(b, e.selection().finish());
                m.insert(b, t);
            } else {
                const CodeBufferPosition c = e.caret();
                if (e.overwriteMode() && c.line < m.lines.size()) {
                    const int n = std::min(int(m.lines[c.line].size()) - c.column, int(t.size()));
                    if (n > 0)
                        m.remove(c, {c.line, c.column + n});
                }
                m.insert(c, t);
            }
            e.typeText(t);
        } else if (op < 45) {
            what = "insert";
            const CodeBufferPosition p = randomPosition(rng.bounded(6) == 0 ? 3 : 0, 3);
            const QString t = randomText(rng, true);
            m.insert(p, t);
            e.beginTransaction(int(rng.bounded(24)));
            e.insertText(p, t, true);
            e.endEdit();
        } else if (op < 62) {
            what = "delete";
            auto [a, b] = orderedPair();
            m.remove(a, b);
            e.beginTransaction(3);
            e.deleteText(a, b, true);
            e.endEdit();
        } else if (op < 68) {
            what = "replace";
            const CodeBufferPosition p = randomPosition(0, 0);
            const QString old = m.lines[p.line].mid(p.column, int(rng.bounded(4)));
            const QString now = randomText(rng, false).remove(QLatin1Char('\r'));
            m.lines[p.line] = m.lines[p.line].left(p.column) + now + m.lines[p.line].mid(p.column + old.size());
            e.replaceText(p, old, now, true);
        } else if (op < 70) {
            what = "replace all";
            const QString t = randomText(rng, true) + randomText(rng, true);
            m.lines = Model::split(t);
            e.replaceAllText(t, true);
        } else if (op < 73) {
            what = "caret";
            e.beginEdit();
            e.moveCaret(randomPosition(1, 3));
            e.endEdit();
        } else if (op < 88) {
            what = "undo";
            history = true;
            const int times = rng.bounded(20) == 0 ? int(undoStates.size()) : 1;
            for (int i = 0; i < times && !undoStates.empty(); ++i) {
                redoStates.push_back(m.lines);
                m.lines = undoStates.back();
                undoStates.pop_back();
            }
            if (times == 1)
                e.undo();
            else
                e.undoAll();
        } else {
            what = "redo";
            history = true;
            const int times = rng.bounded(20) == 0 ? int(redoStates.size()) : 1;
            for (int i = 0; i < times && !redoStates.empty(); ++i) {
                undoStates.push_back(m.lines);
                m.lines = redoStates.back();
                redoStates.pop_back();
            }
            if (times == 1)
                e.redo();
            else
                e.redoAll();
        }
        e.clearSelectionRange();
        if (!history) {
            if (e.undoList().size() == undoBefore + 1) {
                undoStates.push_back(before);
                redoStates.clear();
            } else {
                ASSERT_EQ(e.undoList().size(), undoBefore) << what << " at step " << step;
                if (m.lines != before) {
                    ASSERT_TRUE(mode != 0 && what == "type") << what << " changed text without an undo step";
                }
            }
            if (mode == 0 && what == "type") {
                ASSERT_EQ(e.undoList().size(), undoBefore + 1) << "step " << step;
            }
        }
        ASSERT_EQ(e.undoList().size(), undoStates.size()) << what << " at step " << step;
        ASSERT_EQ(e.redoList().size(), redoStates.size()) << what << " at step " << step;
        ASSERT_EQ(e.buffer().allText(), m.text()) << what << " at step " << step;
    }
    // Undo all goes back to the oldest state, redo all forward to the newest one.
    const QString newest = redoStates.empty() ? m.text() : redoStates.front().join(QLatin1Char('\n'));
    e.undoAll();
    EXPECT_EQ(e.buffer().allText(), undoStates.empty() ? m.text() : undoStates.front().join(QLatin1Char('\n')));
    e.redoAll();
    EXPECT_EQ(e.buffer().allText(), newest);
}

INSTANTIATE_TEST_SUITE_P(ModesAndSeeds, RandomEdits,
                         testing::Combine(testing::Values(0, 1, 2), testing::Values(1, 2, 3, 4, 5, 6, 7, 8)));

}  // namespace
