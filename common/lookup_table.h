#pragma once
#include "core/sys_para.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

// One lookup of the program, as data: its select, the columns it lists, the search column,
// the picker that shows it and the conditions it adds by parameter or restriction.  The named
// pickers of common/picker_services.h and the history lists are rows of such tables, run by RunLookup.

// A listed column.  In captions "@G" stands for the goods word, "@S" for the salesman word,
// "@A" for the origin word, "@D" for the discount word, "@N" and "@B" for the generic-name and
// generic-abbreviation words of the series.  `right` 1 or 2: listed (and selected) only with
// the operator's right P1 or P2.
struct LookupColumn {
    LookupColumn(const char* f, const char* c, int r = 0) : field(f), caption(c), right(r) {}
    const char* field;
    const char* caption;
    int right;
};

// A condition added after the caller's filter: always, when a parameter is "Y", or when the
// operator holds a restriction code.  "%op" becomes the quoted operator name, "%unit" the
// quoted current company unit.
struct LookupCondition {
    LookupCondition(const char* t = nullptr, TFlagSetting TSysPara::*p = nullptr, const char* r = nullptr)
        : text(t), param(p), restriction(r) {}
    const char* text;
    TFlagSetting TSysPara::*param;
    const char* restriction;
};

struct Lookup {
    Lookup(const char* k, const char* h, const char* t, std::vector<LookupColumn> cols, int col = 1, bool edit = false,
           const char* src = "", bool text = false, std::vector<LookupCondition> conds = {})
        : kind(k), head(h), tail(t), columns(std::move(cols)), searchCol(col), maintenance(edit), source(src),
          textUsed(text), conditions(std::move(conds)) {}
    const char* kind;
    const char* head;   // up to and with the place of the filter (" ... where 1=1 ")
    const char* tail;   // after the filter and the conditions (" order by ...")
    std::vector<LookupColumn> columns;
    int searchCol;
    bool maintenance;   // the picker with new, modify and delete
    const char* source;    // CodeResult.crSource while it shows
    bool textUsed;      // else the list opens unfiltered
    std::vector<LookupCondition> conditions;
};

// The row of a kind; nullptr for an unknown kind.
const Lookup* FindLookup(const QString& kind);
// The caption with its words filled in.
QString LookupCaption(const char* caption);
// The conditions of a row that apply to this operator and these parameters, in order.
QString LookupConditions(const std::vector<LookupCondition>& conditions);
// "%op" and "%unit" filled in with quoted values.
QString FillLookupWords(const QString& text);
// Runs a lookup: the row's select with the caller's filter, in the row's picker.
void RunLookup(const Lookup& lookup, const QString& text, const QString& filter);
void RunLookup(const QString& kind, const QString& text, const QString& filter);
