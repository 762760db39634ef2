#include "ide/editor/kest/SuggestionPopup.h"

#include "ide/editor/CodeEdit.h"
#include "kit/KestLabel.h"
#include "kit/KestToolButton.h"
#include "kit/KitIcons.h"
#include "kit/WidgetStrip.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <array>

namespace {

// A rounded badge in the kind's colour with its letter: what the list shows before each entry.
QPixmap drawKindIcon(const QColor &fill, QChar letter, bool round)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(fill.darker(150));
    painter.setBrush(fill);
    if (round)
        painter.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    else
        painter.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont font = QApplication::font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, QString(letter));
    return pixmap;
}

} // namespace

const QPixmap &suggestionIcon(SuggestionIcon icon)
{
    static const std::array<QPixmap, 7> icons = {
        drawKindIcon(QColor(0x80, 0x80, 0x80), QLatin1Char('?'), true),  // generic
        drawKindIcon(QColor(0x1f, 0x6f, 0xc0), QLatin1Char('v'), false), // variable
        drawKindIcon(QColor(0xc0, 0x80, 0x10), QLatin1Char('e'), false), // enumerator
        drawKindIcon(QColor(0x7a, 0x3c, 0xb8), QLatin1Char('f'), true),  // function
        drawKindIcon(QColor(0x20, 0x90, 0x60), QLatin1Char('T'), false), // type
        drawKindIcon(QColor(0xd0, 0x50, 0x20), QLatin1Char('t'), false), // template
        drawKindIcon(QColor(0x50, 0x50, 0x50), QLatin1Char('#'), false), // macro
    };
    return icons[std::size_t(icon)];
}

QPixmap diagnosticKindIcon(int kind, int size)
{
    KitIconId id;
    switch (kind) {
    case Bookmark::Note:
        id = KitIconId::Information;
        break;
    case Bookmark::Warning:
        id = KitIconId::Warning;
        break;
    case Bookmark::Error:
    case Bookmark::Fatal:
        id = KitIconId::Critical;
        break;
    default:
        return QPixmap();
    }
    return kitIcon(id).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

PopupEditorWatch::PopupEditorWatch(QWidget *popup, QWidget *editor, bool closeOnLeave)
    : QObject(popup), popup_(popup), editor_(editor), closeOnLeave_(closeOnLeave)
{
    if (editor)
        editor->installEventFilter(this);
}

PopupEditorWatch::~PopupEditorWatch()
{
    if (editor_)
        editor_->removeEventFilter(this);
}

bool PopupEditorWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != editor_)
        return false;
    switch (event->type()) {
    case QEvent::KeyRelease:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control)
            popup_->setWindowOpacity(1.0);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::FocusOut:
        if (closeOnLeave_ && popup_->isVisible())
            popup_->close();
        break;
    default:
        break;
    }
    return false;
}

SuggestionBoxText::SuggestionBoxText(QListWidget *list, const CollatedSuggestion &item)
    : KestListBoxItem(list, QStringLiteral("  ") + item.label), item_(item)
{
}

int SuggestionBoxText::height(const QListWidget *list) const
{
    return std::max(list->fontMetrics().lineSpacing() + 2, 18);
}

int SuggestionBoxText::width(const QListWidget *list) const
{
    return 16 + 2 + list->fontMetrics().horizontalAdvance(text()) + 6;
}

void SuggestionBoxText::paint(QPainter *painter, const QListWidget *list, int rowHeight) const
{
    const int w = list->viewport()->width();
    if (isSelected()) {
        painter->fillRect(0, 0, w, rowHeight, list->palette().color(QPalette::Highlight));
        painter->setPen(list->palette().color(QPalette::HighlightedText));
    } else {
        painter->setPen(list->palette().color(QPalette::Text));
    }
    const QPixmap &icon = suggestionIcon(item_.icon);
    painter->drawPixmap(1, (rowHeight - icon.height()) / 2, icon);
    painter->drawText(QRect(18, 0, w - 18, rowHeight), Qt::AlignVCenter | Qt::AlignLeft, text());
}

SuggestionPopup::SuggestionPopup(CodeEdit *editor)
    : KestFrame(editor, QStringLiteral("SuggestionPopup"),
                Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      editor_(editor)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);

    signatureRow_ = new QWidget(this);
    auto *row = new QHBoxLayout(signatureRow_);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
    signatureLabel_ = new TextIconLabel(signatureRow_, QStringLiteral("signature"));
    row->addWidget(signatureLabel_, 100);
    row->addSpacing(5);
    previousButton_ = new KestToolButton(signatureRow_, QStringLiteral("previous-signature"));
    previousButton_->setToolTip(QStringLiteral("Previous Signature"));
    nextButton_ = new KestToolButton(signatureRow_, QStringLiteral("next-signature"));
    nextButton_->setToolTip(QStringLiteral("Next Signature"));
    for (auto [button, id] : {std::pair{previousButton_, KitIconId::ChevronUp}, std::pair{nextButton_, KitIconId::ChevronDown}}) {
        QIcon icon;
        icon.addPixmap(kitIcon(id), QIcon::Normal);
        icon.addPixmap(kitIcon(id), QIcon::Active);
        button->setIcon(icon);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRaise(true);
        row->addWidget(button);
    }
    connect(previousButton_, &QToolButton::clicked, this, &SuggestionPopup::prevPrototype);
    connect(nextButton_, &QToolButton::clicked, this, &SuggestionPopup::nextPrototype);
    signatureRow_->hide();
    layout->addWidget(signatureRow_);

    diagnosticsSeparator_ = new WidgetSeparator(this, false);
    diagnosticsSeparator_->hide();
    layout->addWidget(diagnosticsSeparator_);
    diagnosticsList_ = new KestListBox(this, QStringLiteral("diagnostics"));
    diagnosticsList_->setFocusPolicy(Qt::NoFocus);
    diagnosticsList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    diagnosticsList_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    diagnosticsList_->setIconSize(QSize(19, 19));
    diagnosticsList_->hide();
    connect(diagnosticsList_, &QListWidget::currentRowChanged, this, &SuggestionPopup::diagnosticSelected);
    layout->addWidget(diagnosticsList_);

    suggestionsSeparator_ = new WidgetSeparator(this, false);
    suggestionsSeparator_->hide();
    layout->addWidget(suggestionsSeparator_);
    suggestions_ = new KestListBox(this, QStringLiteral("suggestions"));
    suggestions_->setFocusPolicy(Qt::NoFocus);
    suggestions_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    suggestions_->hide();
    connect(suggestions_, &QListWidget::itemDoubleClicked, this, &SuggestionPopup::suggestionDoubleClicked);
    layout->addWidget(suggestions_);
    new PopupEditorWatch(this, editor, false);
}

void SuggestionPopup::addDiagnostic(const Bookmark &diagnostic)
{
    diagnosticsList_->show();
    if (diagnostics_.size() >= MaximumDiagnostics)
        return;
    diagnostics_.append(diagnostic);
    auto *entry = new QListWidgetItem(QIcon(diagnosticKindIcon(diagnostic.kind, 19)), diagnostic.text);
    diagnosticsList_->addItem(entry);
}

void SuggestionPopup::addSuggestion(const CollatedSuggestion &item)
{
    new SuggestionBoxText(suggestions_, item);
}

void SuggestionPopup::setSignatures(const QList<SignatureCandidate> &signatures)
{
    signatures_ = signatures;
    signatureIndex_ = 0;
}

void SuggestionPopup::showSignature(int index)
{
    for (int i = 0; i < TextIconLabel::segmentCount; ++i) {
        signatureLabel_->setText(i, QString());
        signatureLabel_->setBold(i, false);
    }
    if (index < 0 || index >= signatures_.size())
        return;
    signatureIndex_ = index;
    const SignatureCandidate &signature = signatures_[index];
    for (int i = 0; i < signature.pieces.size() && i < TextIconLabel::segmentCount; ++i) {
        signatureLabel_->setText(i, signature.pieces[i]);
        signatureLabel_->setBold(i, i == signature.currentParameter);
    }
    signatureLabel_->updateGeometry();
}

void SuggestionPopup::arrange()
{
    const bool hasDiagnostics = diagnosticsList_->count() > 0;
    const bool hasSignatures = !signatures_.isEmpty();
    const bool hasItems = suggestions_->count() > 0;
    diagnosticsList_->setVisible(hasDiagnostics);
    diagnosticsSeparator_->setVisible(hasSignatures && hasDiagnostics);
    signatureRow_->setVisible(hasSignatures);
    suggestionsSeparator_->setVisible(hasItems && (hasSignatures || hasDiagnostics));
    suggestions_->setVisible(hasItems);
    if (hasItems) {
        const int row = suggestions_->sizeHintForRow(0);
        const int rows = std::min(suggestions_->count(), VisibleSuggestionRows);
        suggestions_->setFixedHeight(rows * row + 2 * suggestions_->frameWidth());
        suggestions_->setMinimumWidth(suggestions_->widestEntry() + suggestions_->verticalScrollBar()->sizeHint().width() +
                                      2 * suggestions_->frameWidth());
    }
    if (hasDiagnostics) {
        const int row = diagnosticsList_->sizeHintForRow(0);
        const int rows = std::min(diagnosticsList_->count(), VisibleDiagnosticRows);
        diagnosticsList_->setFixedHeight(rows * row + 2 * diagnosticsList_->frameWidth() + 1);
        diagnosticsList_->setMinimumWidth(diagnosticsList_->sizeHintForColumn(0) + 2 * diagnosticsList_->frameWidth());
    }
    adjustSize();
}

bool SuggestionPopup::listShown(const KestListBox *list) const
{
    return !list->isHidden() && list->count() > 0;
}

const SuggestionBoxText *SuggestionPopup::selectedSuggestion() const
{
    if (!listShown(suggestions_))
        return nullptr;
    const QList<QListWidgetItem *> selected = suggestions_->selectedItems();
    return selected.isEmpty() ? nullptr : static_cast<const SuggestionBoxText *>(selected.front());
}

bool SuggestionPopup::hasSelection() const
{
    return (listShown(suggestions_) && !suggestions_->selectedItems().isEmpty())
           || (listShown(diagnosticsList_) && !diagnosticsList_->selectedItems().isEmpty());
}

void SuggestionPopup::select(KestListBox *list, int row)
{
    if (row < 0) {
        list->clearSelection();
        list->setCurrentRow(-1);
        return;
    }
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
    list->scrollToItem(list->item(row));
}

void SuggestionPopup::step(bool down)
{
    const bool diagnostics = listShown(diagnosticsList_);
    const bool items = listShown(suggestions_);
    auto selectedRow = [](KestListBox *list) {
        const QList<QListWidgetItem *> selected = list->selectedItems();
        return selected.isEmpty() ? -1 : list->row(selected.front());
    };
    if (diagnostics && items) {
        const int inDiagnostics = selectedRow(diagnosticsList_);
        const int inItems = selectedRow(suggestions_);
        KestListBox *first = down ? diagnosticsList_ : suggestions_;
        KestListBox *second = down ? suggestions_ : diagnosticsList_;
        const int inFirst = down ? inDiagnostics : inItems;
        const int inSecond = down ? inItems : inDiagnostics;
        auto edgeRow = [down](KestListBox *list) { return down ? 0 : list->count() - 1; };
        auto atEnd = [down](KestListBox *list, int row) { return down ? row == list->count() - 1 : row == 0; };
        if (inFirst < 0 && inSecond < 0) {
            select(down ? diagnosticsList_ : suggestions_, edgeRow(down ? diagnosticsList_ : suggestions_));
        } else if (inFirst >= 0 && atEnd(first, inFirst)) {
            select(first, -1);
            select(second, edgeRow(second));
        } else if (inSecond >= 0 && atEnd(second, inSecond)) {
            select(second, -1);
            select(first, edgeRow(first));
        } else if (inFirst >= 0) {
            select(first, inFirst + (down ? 1 : -1));
        } else {
            select(second, inSecond + (down ? 1 : -1));
        }
        return;
    }
    if (diagnostics || items) {
        KestListBox *list = items ? suggestions_ : diagnosticsList_;
        const int row = selectedRow(list);
        if (row < 0)
            select(list, down ? 0 : list->count() - 1);
        else
            select(list, std::clamp(row + (down ? 1 : -1), 0, list->count() - 1));
        return;
    }
    if (!signatures_.isEmpty())
        down ? nextPrototype() : prevPrototype();
}

void SuggestionPopup::cursorDown()
{
    step(true);
}

void SuggestionPopup::cursorUp()
{
    step(false);
}

void SuggestionPopup::pageDown()
{
    if (!listShown(suggestions_)) {
        cursorDown();
        return;
    }
    const QList<QListWidgetItem *> selected = suggestions_->selectedItems();
    const int row = selected.isEmpty() ? -1 : suggestions_->row(selected.front());
    select(suggestions_, std::min(row + VisibleSuggestionRows, suggestions_->count() - 1));
}

void SuggestionPopup::pageUp()
{
    if (!listShown(suggestions_)) {
        cursorUp();
        return;
    }
    const QList<QListWidgetItem *> selected = suggestions_->selectedItems();
    const int row = selected.isEmpty() ? suggestions_->count() : suggestions_->row(selected.front());
    select(suggestions_, std::max(row - VisibleSuggestionRows, 0));
}

void SuggestionPopup::edge(bool first)
{
    const bool diagnostics = listShown(diagnosticsList_);
    const bool items = listShown(suggestions_);
    const bool inDiagnostics = diagnostics && !diagnosticsList_->selectedItems().isEmpty();
    const bool inItems = items && !suggestions_->selectedItems().isEmpty();
    KestListBox *list = inDiagnostics ? diagnosticsList_ : inItems ? suggestions_ : nullptr;
    if (!list)
        return;
    const int row = list->row(list->selectedItems().front());
    const int target = first ? 0 : list->count() - 1;
    // Already at that end: on into the other list, as the cursor keys go.
    if (row == target && diagnostics && items) {
        KestListBox *other = list == diagnosticsList_ ? suggestions_ : diagnosticsList_;
        const bool passes = first ? list == suggestions_ : list == diagnosticsList_;
        if (passes) {
            select(list, -1);
            select(other, first ? 0 : other->count() - 1);
            return;
        }
    }
    select(list, target);
}

void SuggestionPopup::home()
{
    edge(true);
}

void SuggestionPopup::end()
{
    edge(false);
}

void SuggestionPopup::nextPrototype()
{
    if (signatures_.isEmpty())
        return;
    showSignature((signatureIndex_ + 1) % int(signatures_.size()));
}

void SuggestionPopup::prevPrototype()
{
    if (signatures_.isEmpty())
        return;
    const int count = int(signatures_.size());
    showSignature((signatureIndex_ + count - 1) % count);
}

void SuggestionPopup::diagnosticSelected(int row)
{
    if (!editor_ || row < 0 || row >= diagnostics_.size())
        return;
    const Bookmark &d = diagnostics_[row];
    if (d.line < 1)
        return;
    const CodeBufferPosition at(d.line - 1, std::max(d.column - 1, 0));
    editor_->tieBraces({CodeEditSelection{at, CodeBufferPosition(at.line, at.column + 1)}});
}

void SuggestionPopup::suggestionDoubleClicked(QListWidgetItem *item)
{
    if (!item || !editor_)
        return;
    suggestions_->setCurrentItem(item);
    item->setSelected(true);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(editor_, &press);
    if (editor_)
        QApplication::sendEvent(editor_, &release);
}

void SuggestionPopup::keyPressEvent(QKeyEvent *event)
{
    if (editor_)
        QApplication::sendEvent(editor_, event);
}

void SuggestionPopup::keyReleaseEvent(QKeyEvent *event)
{
    if (editor_)
        QApplication::sendEvent(editor_, event);
}
