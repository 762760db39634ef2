// The small pictures of the language windows: the navigator's symbol kinds and the outline's
// item kinds, drawn once per set and shared by every row that shows them.
#pragma once

#include <QHash>
#include <QPixmap>

class LanguageIcons {
public:
    enum Icon {
        None,
        Function,      // magenta diamond
        Variable,      // cyan diamond
        Type,          // three linked diamonds
        AccessLabel,   // grey dot
        Directive,     // lines of text with a blue bar
        Marker,        // red exclamation mark
        Comment,       // green dot
        Text,          // lines of text
        Heading,       // dark blue square
        Table,
        TableRow,
        TableCell,
        Picture,
        Paragraph,
        Link,
        Bullet,
        BulletList,
        NumberedList,
        Bold,
        Underline,
        Italic,
        Preformatted,
        Element,       // angle brackets around a plus
    };

    // A null pixmap for None.
    const QPixmap &icon(Icon which);

private:
    QHash<int, QPixmap> m_icons;
};
