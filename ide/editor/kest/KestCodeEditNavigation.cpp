// Source navigation from the IDE editor: definitions and declarations, include files, the
// include and function menus, the next and previous function, references.
#include "ide/editor/kest/KestCodeEdit.h"

void KestCodeEdit::findReferences() {}
void KestCodeEdit::findNextFunction() {}
void KestCodeEdit::findPrevFunction() {}
void KestCodeEdit::goToDefinition() {}
void KestCodeEdit::goToDeclaration() {}
void KestCodeEdit::includeFilesMenuAboutToShow() {}
void KestCodeEdit::gotoFunctionMenuAboutToShow() {}
void KestCodeEdit::openIncludeFile(int) {}
void KestCodeEdit::openIncludeFile(const QString &) {}
