#pragma once
#include <QString>

// The 帮助 menu's look and home page items.

// XP风格 (xp) and Windows经典: each acts only while the other style is on; the choice is
// stored and takes effect after a restart, which is offered at once.
void ChooseSkinStyle(bool xp);
// The home page until another is set: the maker's site.
QString DefaultHomePage();
// 设置首页链接: the address asked for and kept (the default when left empty).
void SetHomePageLink();
// 链接首页...: the kept address, or the default, opened by the desktop.
void OpenHomePageLink();
