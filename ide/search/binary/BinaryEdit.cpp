// The binary editor's document: its buffer, the history of single-byte records, opening,
// saving and closing, and the buffer's mode switches.
#include "ide/search/binary/BinaryEdit.h"

#include "ide/editor/CodeEdit.h"
#include "ide/help/gui/FontDialog.h"
#include "ide/search/binary/FileBinaryEdit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QScrollBar>
#include <QtDebug>

namespace {

// The application object holds the editors' shared insert mode, so a fresh application
// starts in overwrite mode.
const char insertModeProperty[] = "tarvexBinaryEditInsertMode";

} // namespace

BinaryEdit::BinaryEdit(QWidget *parent, const QString &, Qt::WindowFlags flags, const FilePath &path)
    : QFrame(parent, flags), m_buffer(std::make_unique<FileBinaryEdit>(path))
{
    // The main window finds every binary editor by this name.
    setObjectName(QStringLiteral("$ide_binary_edit"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(path.fileName());
    fileBuffer()->setBackupDepth(CodeEdit::backupDepth());

    setFont(defaultFixedFont(-1));
    const QFontMetrics metrics(this->font());
    m_fontHeight = metrics.height();
    m_lineSpacing = metrics.lineSpacing();
    m_charWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    m_ascent = metrics.ascent();
    setFocusPolicy(Qt::StrongFocus);

    m_scrollBar = new QScrollBar(Qt::Vertical, this);
    m_scrollBar->setGeometry(0, 0, 16, 40);
    m_scrollBar->setRange(0, int(m_buffer->size() / 16));
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &BinaryEdit::setTopLine);
    m_scrollBar->show();

    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setLineWidth(1);
    initKeyMap();
    createActions();
    m_buffer->setFixedSize(false);
    m_blinkTimer.setSingleShot(true);
    connect(&m_blinkTimer, &QTimer::timeout, this, &BinaryEdit::blinkSlot);
    if (QApplication::cursorFlashTime() > 0)
        m_blinkTimer.start(QApplication::cursorFlashTime() / 2);
}

BinaryEdit::~BinaryEdit() = default;

FileBinaryEdit *BinaryEdit::fileBuffer() const { return static_cast<FileBinaryEdit *>(m_buffer.get()); }

bool BinaryEdit::insertMode() { return qApp && qApp->property(insertModeProperty).toBool(); }

void BinaryEdit::setInsertMode(bool on)
{
    if (qApp)
        qApp->setProperty(insertModeProperty, on);
}

// --- Edit ---------------------------------------------------------------------------------------

FilePath BinaryEdit::fileName() const { return m_buffer->fileName(); }
qint64 BinaryEdit::fileSize() const { return m_buffer->size(); }
bool BinaryEdit::isModified() const { return m_buffer->isModified(); }
bool BinaryEdit::isReadOnly() const { return m_buffer->isReadOnly(); }
void BinaryEdit::markClean()
{
    m_buffer->clearModified();
    m_cleanIndex = m_undoIndex;
}

QString BinaryEdit::statusText() const
{
    return QStringLiteral("At ") + QString::number(m_cursor, 16).toUpper().rightJustified(8, QLatin1Char('0'));
}

void BinaryEdit::setFileName(const FilePath &path)
{
    m_buffer->setFileName(path);
    setFilePath(path);
    setWindowTitle(path.fileName());
}

void BinaryEdit::setDocumentName(const QString &name)
{
    m_documentName = name;
    setWindowTitle(name);
}

bool BinaryEdit::load(const FilePath &path)
{
    QFileInfo info(path.path());
    if (!info.isFile() || !QFile(path.path()).open(QIODevice::ReadOnly)) {
        qWarning("%s", qPrintable(QStringLiteral("Can't open %1 for reading").arg(path.path())));
        return false;
    }
    if (info.size() > maximumFileSize) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Binary Editor"),
                        QStringLiteral("%1 is too large for the binary editor: it edits files of less than 4 GiB.")
                            .arg(path.path()),
                        QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    auto loaded = std::make_unique<FileBinaryEdit>(path);
    if (loaded->readFailed()) {
        qWarning("%s", qPrintable(QStringLiteral("Can't open %1 for reading").arg(path.path())));
        return false;
    }
    // An empty file has no byte to show.
    if (loaded->size() == 0) {
        emit finished();
        return false;
    }
    loaded->setBackupDepth(CodeEdit::backupDepth());
    m_buffer = std::move(loaded);
    m_documentName.clear();
    setFileName(path);
    setSeenModificationTime(info.lastModified());
    m_backBuffer = QImage();
    m_topAddress = m_cursor = m_anchor = 0;
    m_caretShown = false;
    m_textMode = false;
    m_textHexAction->setChecked(false);
    m_extendFileAction->setChecked(!m_buffer->isFixedSize());
    clearUndo();
    updateScrollRange();
    documentStart();
    return true;
}

void BinaryEdit::warnSave(const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Save Warning"), text, QMessageBox::Ok, this);
    box.exec();
}

bool BinaryEdit::saveDocument()
{
    // Bytes from memory have no file until the user names one.
    if (isMemoryDocument() && m_buffer->fileName().isEmpty())
        return saveAs();
    fileBuffer()->setBackupDepth(CodeEdit::backupDepth());
    if (m_buffer->fileName().isEmpty() || !m_buffer->save()) {
        warnSave(QStringLiteral("Can not save file!\nTry Save As."));
        return false;
    }
    setSeenModificationTime(QFileInfo(m_buffer->fileName().path()).lastModified());
    clearUndo();
    refresh();
    emit finished();
    return true;
}

bool BinaryEdit::saveAs()
{
    const QString name = QFileDialog::getSaveFileName(this, QStringLiteral("Save As"), QString(), QStringLiteral("*.bin"),
                                                      nullptr, QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return false;
    if (QFileInfo::exists(name) && !FileBinaryEdit::isWritablePath(name)) {
        QMessageBox box(QMessageBox::Warning, QFileInfo(name).fileName() + QStringLiteral(" read-only"),
                        name + QStringLiteral("\n\nThis file exists and is read-only. Please use a different filename.\n"),
                        QMessageBox::Ok | QMessageBox::Cancel, this);
        box.setDefaultButton(QMessageBox::Ok);
        box.setEscapeButton(QMessageBox::Cancel);
        box.exec();
        return false;
    }
    return saveAs(FilePath(name));
}

bool BinaryEdit::saveAs(const FilePath &path)
{
    fileBuffer()->setBackupDepth(CodeEdit::backupDepth());
    if (!m_buffer->saveAs(path)) {
        warnSave(QStringLiteral("Can not save file!"));
        return false;
    }
    m_documentName.clear();
    setFileName(path);
    setSeenModificationTime(QFileInfo(path.path()).lastModified());
    clearUndo();
    refresh();
    emit saved(this);
    emit renamed(this);
    emit finished();
    return true;
}

bool BinaryEdit::saveAndClose()
{
    if (!saveDocument())
        return false;
    QWidget::close();
    return true;
}

bool BinaryEdit::close(bool alsoDelete)
{
    if (queryClose() == -1)
        return false;
    // The question has been answered; closing must not ask it again.
    m_buffer->clearModified();
    if (alsoDelete)
        setAttribute(Qt::WA_DeleteOnClose);
    return QWidget::close();
}

void BinaryEdit::closeEvent(QCloseEvent *event)
{
    if (queryClose() == -1) {
        event->ignore();
        return;
    }
    event->accept();
}

// --- History ------------------------------------------------------------------------------------

void BinaryEdit::clearUndo()
{
    m_undo.clear();
    m_undoIndex = -1;
    // Unsaved bytes with no history: no undo reaches the saved state again.
    m_cleanIndex = m_buffer->isModified() ? noCleanIndex : -1;
    historyChanged();
}

void BinaryEdit::addUndo(quint32 type, quint32 position, quint32 oldValue, quint32 newValue)
{
    // A new edit after undoing past the saved state drops the records that led back to it.
    if (m_cleanIndex > m_undoIndex)
        m_cleanIndex = noCleanIndex;
    m_undo.resize(size_t(m_undoIndex + 1));
    m_undo.push_back(BinaryEditAction{type, position, oldValue, newValue});
    ++m_undoIndex;
    historyChanged();
}

// Undo or redo back to the saved bytes leaves the document as it was saved: unmodified.
void BinaryEdit::followCleanState()
{
    if (m_undoIndex == m_cleanIndex && m_buffer->isModified())
        m_buffer->clearModified();
}

// The main window's Undo and Redo follow the history once the edit is done ("finished").
void BinaryEdit::historyChanged()
{
    if (m_historyAnnounced)
        return;
    m_historyAnnounced = true;
    QTimer::singleShot(0, this, [this] {
        m_historyAnnounced = false;
        emit finished();
    });
}

void BinaryEdit::undo()
{
    if (m_undoIndex < 0)
        return;
    const BinaryEditAction record = m_undo[size_t(m_undoIndex)];
    switch (record.type) {
    case BinaryEditAction::Insert:
        m_buffer->remove(record.position);
        m_cursor = m_anchor = record.position;
        break;
    case BinaryEditAction::Change:
        m_buffer->write(record.position, quint8(record.oldValue));
        setCursor(record.position);
        break;
    case BinaryEditAction::Delete:
        m_buffer->insert(record.position, quint8(record.oldValue));
        setCursor(record.position);
        break;
    case BinaryEditAction::Resize:
        m_buffer->resize(record.oldValue);
        setCursor(record.oldValue ? record.oldValue - 1 : 0);
        break;
    default:
        return;
    }
    --m_undoIndex;
    followCleanState();
    clampCursor();
    updateScrollRange();
    refresh();
    historyChanged();
}

void BinaryEdit::redo()
{
    if (m_undoIndex + 1 >= int(m_undo.size()))
        return;
    const BinaryEditAction record = m_undo[size_t(++m_undoIndex)];
    switch (record.type) {
    case BinaryEditAction::Insert:
        m_buffer->insert(record.position, quint8(record.newValue));
        setCursor(record.position);
        break;
    case BinaryEditAction::Change:
        m_buffer->write(record.position, quint8(record.newValue));
        setCursor(record.position);
        break;
    case BinaryEditAction::Delete:
        m_buffer->remove(record.position);
        m_cursor = m_anchor = record.position;
        break;
    case BinaryEditAction::Resize:
        m_buffer->resize(record.newValue);
        setCursor(record.newValue ? record.newValue - 1 : 0);
        break;
    default:
        --m_undoIndex;
        break;
    }
    followCleanState();
    clampCursor();
    updateScrollRange();
    refresh();
    historyChanged();
}

// --- Modes and data -----------------------------------------------------------------------------

void BinaryEdit::toggleReadOnly()
{
    m_buffer->toggleReadOnly();
    m_extendFileAction->setChecked(!m_buffer->isFixedSize());
    clearUndo();
    clampCursor();
    refresh();
}

void BinaryEdit::toggleExtendFile()
{
    m_buffer->setFixedSize(!m_buffer->isFixedSize());
    m_extendFileAction->setChecked(!m_buffer->isFixedSize());
    clearUndo();
    clampCursor();
    refresh();
}

void BinaryEdit::setData(const QByteArray &bytes)
{
    m_buffer->setData(bytes);
    updateScrollRange();
    documentStart();
}

void BinaryEdit::updateScrollRange()
{
    const QSignalBlocker blocker(m_scrollBar);
    m_scrollBar->setRange(0, int(m_buffer->size() / 16));
}
