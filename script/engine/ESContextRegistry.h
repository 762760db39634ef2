// The live contexts, so a newly shared atom can replace the contexts' own atoms of its text.
#pragma once

struct ESAtom;
class ESContext;

void registerContext(ESContext *context);
void unregisterContext(ESContext *context);
void adoptSharedAtomInContexts(ESAtom *shared);
