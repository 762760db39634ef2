// What every code editor of the application shares: the list of editors and the last active
// one, the spell checker, the fence margins, the insert/overwrite and undo modes, the cut and
// copy actions, the clipboard ring, the backup depth, the last search and its highlight, the
// drag-and-drop switch, the paint buffer, the colour scheme, the recovery clock, the unsaved-file
// table, the open popups and the hooks the main window sets. One object holds it; it lives with
// the application object (made by the first who asks, destroyed with the application), so
// nothing of it outlives the toolkit and a fresh application starts from the defaults. Each
// editor keeps a reference to it from its construction; the static operations of CodeEdit and
// the free functions of the editor forward to it.
#pragma once

#include "core/FindParameters.h"
#include "ide/editor/CodeEdit.h"
#include "ide/editor/CodeEditRecovery.h"
#include "ide/editor/CodeEditScheme.h"
#include "ide/editor/core/CodeEditCore.h"

#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QRegularExpression>

#include <memory>
#include <optional>
#include <vector>

class CodeEditSpellChecker;
class KeystrokeMacroCommands;

class CodeEditShared : public QObject {
    Q_OBJECT
public:
    // The application's; the application object must exist.
    static CodeEditShared &of();
    // The application's when it has been made and the application still lives, else null.
    static CodeEditShared *find();
    ~CodeEditShared() override;

    QList<CodeEdit *> editors;
    CodeEdit *lastActive = nullptr;
    // The code editor that last took the keyboard focus and has not lost it to another window.
    QPointer<CodeEdit> focused;
    std::unique_ptr<CodeEditSpellChecker> spellChecker;
    CodeEditModes modes;

    // Scroll fences, in lines and characters.
    bool fenceEnabled = false;
    int topFence = 5;
    int bottomFence = 5;
    int leftFence = 0;
    int rightFence = 0;

    // What a cut or copy without a selection does (1 the caret line, 2 the word at the caret).
    int cutAction = 1;
    int copyAction = 1;
    ClipboardRing *clipboardRing = nullptr;

    int backupDepth = 0;
    // The save step the tests make fail, -1 for none.
    int failingSaveStep = -1;
    // The recovery clock's minute, in milliseconds (tests shorten it).
    int minuteLength = 60000;
    // The drag-and-drop switch, read from the settings on first use.
    std::optional<bool> dragDropEditing;

    FindParameters lastSearch;
    QRegularExpression searchHighlight;

    CodeEditScheme scheme;

    // One paint buffer and one annotation array for all editors (one paints at a time), the
    // painted-line counter the benchmarks read and the cell positions of a character width,
    // kept per run length.
    std::unique_ptr<QPixmap> paintBuffer;
    std::vector<char16_t> paintAnnotation = std::vector<char16_t>(1024);
    // The annotation array of printing, which is never shrunk.
    std::vector<char16_t> printAnnotation = std::vector<char16_t>(256);
    long long paintedLines = 0;
    int cellWidth = 0;
    std::vector<QList<QPointF>> cellPositions;

    // The unsaved texts handed to the language service, while a table is out.
    struct UnsavedTable {
        std::vector<UnsavedFile> entries;
        std::vector<QByteArray> names;
        std::vector<QByteArray> contents;
    };
    std::unique_ptr<UnsavedTable> unsaved;

    // At most one of each popup shows at a time, over any editor.
    QPointer<QWidget> diagnosticPopup;
    QPointer<QWidget> suggestionPopup;

    // The macro commands the window installs; the plain ones before it does.
    KeystrokeMacroCommands *macroCommands = nullptr;
    std::unique_ptr<KeystrokeMacroCommands> plainMacroCommands;

    // The main window's hooks.
    CodeEdit::LocationRecorder locationRecorder = nullptr;
    CodeEdit::BookmarkAdder bookmarkAdder = nullptr;
    CodeEdit::GoToChooserOpener goToChooserOpener = nullptr;
    CodeEdit::ToolLog toolLog = nullptr;
    CodeEdit::ToolDirectory toolDirectory;

private:
    explicit CodeEditShared(QObject *application);
};
