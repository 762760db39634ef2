// The documentation generator: reads DocGen markup (documents of their own and "!" comments of
// C declarations) and writes HTML for the outline window's preview, filling the outline with
// the titles, sections, tasks and side notes it meets on the way.
#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <memory>

class DocGenOutlineListViewItem;
class DocGenOutlineView;
class EnvironmentSettings;
class OpenDocumentLines;
class SourceBrowserContainer;
class SourceBrowserObject;

class DocGen {
public:
    enum Block {
        BlockNone = 0, BlockParagraph = 1, BlockBulletList = 2, BlockDefinitionList = 3,
        BlockNumberedList = 4, BlockCode = 5, BlockTable = 6, BlockMatrix = 7,
    };
    static constexpr int kOutlineLevels = 10;

    DocGen();
    virtual ~DocGen();
    DocGen(const DocGen &) = delete;
    DocGen &operator=(const DocGen &) = delete;

    // Appends the HTML of the markup to the output buffer and returns the whole buffer. With a
    // declaration the text is its comment and must begin with "!", else the result is empty.
    QString generateHtml(const QString &text, const SourceBrowserObject *declaration);
    // Prepares the declaration's comment (asterisks, code indentation, "\this") and generates it.
    QString documentItem(const SourceBrowserObject *declaration);
    // The outline window's preview of a file, read through the open editors when it is open in
    // one: a file whose complete extension is exactly "dg" is rendered as a DocGen document (a
    // whole page, its outline items added to the list, hereLine marked "\here"); any other file
    // is parsed as C and its "!"-documented declarations are rendered one after the other,
    // without a page around them. The settings give the parser's marker words ("Text
    // Editor/FIXME Tags"); none means no marker words.
    void previewFile(QString &result, const QString &path, DocGenOutlineView *outlineList, int hereLine,
                     const EnvironmentSettings *settings = nullptr, const OpenDocumentLines *documents = nullptr);

    void setBlock(int state, const QString &first = QString(), const QString &second = QString());
    void flushPage();
    void ensureOutlineLevel(int level);
    void addTitleItem(const QString &title);

    // What the caller sets before a run.
    const QString &output() const { return output_; }
    void clearOutput() { output_.clear(); }
    int block() const { return block_; }
    int currentLine() const { return currentLine_; }
    void setCurrentLine(int line) { currentLine_ = line; }
    int outlineDepth() const { return depth_; }
    void setOutlineDepth(int depth) { depth_ = depth < 0 ? 0 : depth; }
    void setOutlineView(DocGenOutlineView *view) { view_ = view; }
    DocGenOutlineView *outlineView() const { return view_; }
    void clearOutlineSlots() { slots_.fill(nullptr); }
    DocGenOutlineListViewItem *outlineSlot(int level) const;
    // The parsed declarations of the source being documented; the generator owns them.
    void setDeclarations(std::unique_ptr<SourceBrowserContainer> declarations);
    SourceBrowserContainer *declarations() const { return declarations_.get(); }
    // Relative names of \copyin and \present are read from here; empty means the current
    // directory.
    void setBaseDirectory(const QString &directory) { baseDirectory_ = directory; }

    // The paragraph tag shared by every generator ("p" until \style changes it).
    static QString paragraphTag();
    static void setParagraphTag(const QString &tag);

private:
    // Markup reading (DocGenMarkup.cpp).
    void processText();
    void plainCharacter(QChar c);
    void command();
    bool runCommand(const QString &name);
    QString wordArgument();
    QString lineArgument();
    QString bracedArgument();
    void skipSpaces();
    void skipSpacesAndOneNewline();
    void skipBlankSpace();
    void tildeRule();
    void matrixCell();
    void tableCell();
    void codeBlock();
    void present();
    void startTable(const QString &widths);
    void startMatrix(const QString &columns);
    void endMatrix();
    void hyperlink(const QString &argument, bool titleLink);
    void actionReference(const QString &verb, const QString &action);
    void menuPath(const QString &name);
    void showDeclaration(const QString &name);
    void synopsis();
    void property(const QString &key);
    void environmentPage(const QString &group);
    QString readFile(const QString &name, bool *ok) const;

    // Outline bookkeeping (DocGen.cpp).
    void addSectionItem(const QString &title);
    void addSubsectionItem(const QString &title);
    void addTaskItem(const QString &text);
    void addSideItem(const QString &text);
    void openCurrentPath();
    void contents(const QString &word);
    void heading(int level, const QString &text);
    int deepestFilledLevel() const;
    void emptySlots(int from, int to);
    DocGenOutlineListViewItem *newItem(int level, int kind);

    QString output_;
    int block_ = BlockNone;
    int currentLine_ = -1;
    int depth_ = 0;
    int matrixColumns_ = 1;
    int matrixWidth_ = 97;
    int rows_ = 0;
    int cells_ = 0;
    DocGenOutlineView *view_ = nullptr;
    std::array<DocGenOutlineListViewItem *, kOutlineLevels> slots_{};
    std::unique_ptr<SourceBrowserContainer> declarations_;
    QString baseDirectory_;

    // The run in progress.
    QStringView text_;
    qsizetype pos_ = 0;
    const SourceBrowserObject *declaration_ = nullptr;
};
