#pragma once
#include "core/sys_para.h"

#include <QString>
#include <span>

// The vocabulary of the system parameters: every key of sPaEx with its editor page, caption,
// default and series rules.  The loader, the savers and the parameter editor all read it.

enum ParameterFlag : unsigned {
    kLoadInSeriesOnly = 1,   // loaded and saved only in the series listed; elsewhere it stays empty
    kTrimmedValue = 2,       // the stored value is trimmed at load
    kLocalFallback = 4,      // an empty value is taken from the workstation's <key>.emd file
    kSecretValue = 8,        // stored as a salted hash; never shown, logged or exported
};

struct ParameterKey {
    const char* key;
    TSettingField field;        // nullptr for SysModel, the one integer field
    const char* page;           // editor page ("设备/POS机参数" for an inner page); "" = edited elsewhere
    const char* caption;
    const char* def;            // the value of a key without a row or with an empty value
    const char* series;         // series that offer the key; "" = every series
    const char* elsewhere;      // what the editor saves outside those series; nullptr = nothing
    unsigned flags;
};

std::span<const ParameterKey> ParameterKeys();
const ParameterKey* FindParameterKey(const QString& key);   // without regard to case
QString ParameterValue(const TSysPara& p, const ParameterKey& k);
void SetParameterValue(TSysPara& p, const ParameterKey& k, const QString& value);
bool SeriesOffers(const ParameterKey& k, const QString& seriesNo);

// The values the system forces whatever is stored: applied by the loader after every key is
// read, and kept by the editor when it saves.
void ApplyForcedParameterValues(TSysPara& p);

// Workstation settings that live beside the shared parameters: keys of APara.ini and
// one-value files of the home folder.
enum class LocalStore { APara, LineFile };
enum class LocalLoad { AtLogin, PosScreen, ByItsForm };
struct LocalSetting {
    const char* key;
    TSettingField field;        // nullptr: a value the form keeps to itself
    LocalStore store;
    const char* section;   // APara.ini section; "" for a one-value file <key>.emd
    const char* def;
    LocalLoad load;        // who reads it into SysPara
};
std::span<const LocalSetting> LocalSettings();
const LocalSetting* FindLocalSetting(const QString& key);   // without regard to case
// A workstation value by its key, from its own section or file, with its default.
QString ReadLocalSetting(const QString& key);
void WriteLocalSetting(const QString& key, const QString& value);

