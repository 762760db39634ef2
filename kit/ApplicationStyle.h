// The look the whole application is drawn in, chosen by the "Environment/General/Skin" setting:
// 0 the base look, 1 "Office 2007", 2 the Mac look (a value the options dialog does not offer).
#pragma once

class KestStyle;

// 0 gives KestStyle, 2 KestMacStyle, 1 and any other value KestOffice2007Style. The caller
// owns the result.
KestStyle *createApplicationStyle(int skin);
// The setting's value as a number: its position among the choices ("Office XP", "Office 2007"),
// or the number stored in it; 1 without a settings object or for anything unreadable.
int applicationSkin();
