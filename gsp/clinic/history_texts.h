#pragma once
#include <QStringList>
#include <array>

// The eleven history and examination texts of a clinic record, in the order the record and
// its templates store them (gRecHis, gRecModal): column and caption.
struct HistoryText {
    const char* column;
    const char* caption;
};
inline constexpr std::array<HistoryText, 11> kHistoryTexts{{{"Main_Info", "主 诉"},
                                                            {"Now_His", "现病史"},
                                                            {"Old_His", "既 往 史"},
                                                            {"Drug_His", "药物过敏史"},
                                                            {"Person_His", "个 人 史"},
                                                            {"Wed_His", "婚育史"},
                                                            {"Month_His", "月 经 史"},
                                                            {"Family_His", "家庭史"},
                                                            {"Body_Chk", "体格检查"},
                                                            {"Assis_Chk", "辅助检查"},
                                                            {"Cure_View", "治疗意见"}}};

// The columns alone, joined for a select list: "Main_Info,Now_His,…".
inline QString HistoryColumnList() {
    QStringList columns;
    for (const HistoryText& h : kHistoryTexts) columns << QString::fromLatin1(h.column);
    return columns.join(QLatin1Char(','));
}
