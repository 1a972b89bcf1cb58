#pragma once

class TWareIni_F;

// The dictionary's commands over its listed goods: the grid menu's items, the 数据编辑 menu
// and the batch creation of the chosen class.
void InstallDictionaryCommands(TWareIni_F* form);
// Writes the unit's stock of the listed goods and shows it (goods kind only).
void ShowDictionaryStock(TWareIni_F* form);
void OpenDictionaryBatchCreation(TWareIni_F* form);
