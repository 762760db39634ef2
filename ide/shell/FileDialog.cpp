// The open and save dialog of the IDE over Qt's own file dialog. Names and filters stay Unicode
// texts of any length: nothing is cut to fit a buffer.
#include "ide/shell/FileDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>

namespace {

bool isWildcard(const QString &text)
{
    return text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
}

// The text the dialog shows for a filter: the description without a pattern list of its own,
// then the patterns in the dialog's space-separated form.
QString nameFilterText(const QPair<QString, QString> &filter)
{
    QString description = filter.second;
    const QString suffix = QLatin1String(" (") + filter.first + QLatin1Char(')');
    if (description.endsWith(suffix))
        description.chop(suffix.size());
    QString patterns = filter.first;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    return description + QLatin1String(" (") + patterns + QLatin1Char(')');
}

// A wildcard typed into the file-name field and confirmed with Enter filters the list instead
// of being taken as a file name; the pattern is kept as the one the user last used.
class TypedFilterCatcher : public QObject {
public:
    TypedFilterCatcher(QFileDialog *dialog, QLineEdit *edit, QString *lastPattern)
        : QObject(dialog), m_dialog(dialog), m_edit(edit), m_lastPattern(lastPattern)
    {
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_edit || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QString text = m_edit->text().trimmed();
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !isWildcard(text))
            return false;
        QStringList names = m_dialog->nameFilters();
        const QString name = text + QLatin1String(" (") + text + QLatin1Char(')');
        if (!names.contains(name))
            names.append(name);
        m_dialog->setNameFilters(names);
        m_dialog->selectNameFilter(name);
        *m_lastPattern = text;
        m_edit->clear();
        // An empty name selects the directory itself in the views; nothing is chosen yet.
        for (QAbstractItemView *view : m_dialog->findChildren<QAbstractItemView *>())
            if (view->selectionModel())
                view->clearSelection();
        return true;
    }

private:
    QFileDialog *m_dialog;
    QLineEdit *m_edit;
    QString *m_lastPattern;
};

} // namespace

FileDialog::FileDialog(QObject *parent, const QString &name) : QObject(parent)
{
    setObjectName(name);
    m_filters.append({QStringLiteral("*"), QStringLiteral("All Files")});
}

void FileDialog::addFilter(const QString &patterns, const QString &text)
{
    m_filters.append({patterns, text});
}

int FileDialog::filterIndex(const QString &text) const
{
    for (int i = 0; i < m_filters.size(); ++i) {
        const QString &patterns = m_filters.at(i).first;
        if (patterns == text || patterns.split(QLatin1Char(';')).contains(text))
            return i + 1;
    }
    return 0;
}

int FileDialog::setDefaultFilter(const QString &text)
{
    const int index = filterIndex(text);
    if (index)
        m_current = index;
    return index;
}

QString FileDialog::selectedFilterPattern() const
{
    return m_current > 0 && m_current <= m_filters.size() ? m_filters.at(m_current - 1).first : QString();
}

void FileDialog::setDirectory(const QString &directory)
{
    m_directory = QDir::fromNativeSeparators(directory);
}

QString FileDialog::getOpenFileName(bool mustExist, bool save, const QString &directory, const QString &fileName,
                                    const QString &caption, const QString &okText)
{
    QStringList result;
    runNative(result, mustExist, false, save, directory, fileName, caption, okText);
    return result.value(0);
}

QStringList FileDialog::getOpenFileNames(bool mustExist, bool save, const QString &directory,
                                         const QString &fileName, const QString &caption, const QString &okText)
{
    QStringList result;
    runNative(result, mustExist, true, save, directory, fileName, caption, okText);
    return result;
}

bool FileDialog::runNative(QStringList &result, bool mustExist, bool multiple, bool save, const QString &directory,
                           const QString &fileName, const QString &caption, const QString &okText)
{
    result.clear();
    if (!fileName.isEmpty()) {
        int index = filterIndex(fileName);
        if (!index)
            index = filterIndex(QLatin1String("*.") + QFileInfo(fileName).suffix());
        if (index)
            m_current = index;
    }

    QWidget *owner = nullptr;
    if (auto *parentWidget = qobject_cast<QWidget *>(parent()))
        owner = parentWidget->window();
    else
        owner = QApplication::activeWindow();

    QFileDialog dialog(owner, caption);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ReadOnly, false);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else if (multiple)
        dialog.setFileMode(mustExist ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    else
        dialog.setFileMode(mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);

    QStringList names;
    for (const auto &filter : std::as_const(m_filters))
        names.append(nameFilterText(filter));
    dialog.setNameFilters(names);
    if (m_current > 0 && m_current <= names.size())
        dialog.selectNameFilter(names.at(m_current - 1));

    const QString start = directory.isEmpty() ? m_directory : directory;
    if (!start.isEmpty())
        dialog.setDirectory(QDir::cleanPath(start));
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (!okText.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, okText);

    // The pattern the user last used: the chosen list filter or a typed wildcard.
    QString lastPattern = selectedFilterPattern();
    connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString &text) {
        const int index = names.indexOf(text);
        if (index >= 0)
            lastPattern = m_filters.at(index).first;
    });
    if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        new TypedFilterCatcher(&dialog, edit, &lastPattern);

    // Centred on the desktop, kept 5 pixels inside it.
    if (QScreen *screen = owner ? owner->screen() : QGuiApplication::primaryScreen()) {
        const QRect desktop = screen->availableGeometry();
        const QSize size = dialog.sizeHint();
        int x = desktop.left() + desktop.width() / 2 - size.width() / 2;
        int y = desktop.top() + desktop.height() / 2 - size.height() / 2;
        if (x <= 0)
            x = 5;
        if (y <= 0)
            y = 5;
        if (desktop.right() - x - size.width() <= 0)
            x = desktop.right() - size.width() - 5;
        if (desktop.bottom() - y - size.height() <= 0)
            y = desktop.bottom() - size.height() - 5;
        dialog.move(x, y);
    }

    if (dialog.exec() != QDialog::Accepted)
        return false;
    for (const QString &path : dialog.selectedFiles())
        if (!path.isEmpty())
            result.append(QDir::fromNativeSeparators(path));
    if (!multiple && result.size() > 1)
        result = result.mid(0, 1);

    rememberFilter(lastPattern);
    if (!result.isEmpty())
        setDirectory(QFileInfo(result.first()).absolutePath());
    return !result.isEmpty();
}

void FileDialog::rememberFilter(const QString &pattern)
{
    if (pattern.isEmpty())
        return;
    int index = filterIndex(pattern);
    if (!index) {
        static const QRegularExpression trailingStar(QStringLiteral("\\*$"));
        index = filterIndex(QString(pattern).remove(trailingStar));
    }
    if (!index) {
        static const QRegularExpression starsAndDots(QStringLiteral("[\\*\\.]"));
        addFilter(pattern, QString(pattern).remove(starsAndDots) + QLatin1String(" Files"));
        index = m_filters.size();
    }
    m_current = index;
}
