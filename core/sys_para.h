#pragma once
#include "core/yes_flag.h"

#include <QString>
#include <cstddef>

// A switch setting: its text as stored ("Y", "N" or empty; a few take a third letter) and
// whether it is on.  The text stays as loaded, so the savers, the editor and the exchange
// write back what they read; only on() tells whether the switch is on.
struct TFlagSetting {
    QString text;

    TFlagSetting() = default;
    TFlagSetting(const QString& t) : text(t) {}
    TFlagSetting(const char* t) : text(QString::fromUtf8(t)) {}
    bool on() const { return IsYes(text); }
};

// A number setting: its text as stored and its value.  The text stays as loaded for the same
// reason as a switch's; a text that is empty or no number reads as the caller's fallback.
struct TNumberSetting {
    QString text;

    TNumberSetting() = default;
    TNumberSetting(const QString& t) : text(t) {}
    TNumberSetting(const char* t) : text(QString::fromUtf8(t)) {}
    bool isNumber() const;
    int toInt(int fallback = 0) const;
    double toDouble(double fallback = 0) const;
};

// Every system parameter as a field named after its key, typed once here (a switch, a number
// or a text), loaded at login: the keys of sPaEx, the switches and goods word of sPara, the
// product series, two fixed captions and the workstation values of APara.ini and the
// one-value files.
struct TSysPara {
    // Switches: on when "Y".
    TFlagSetting ViewInvoiceNo, ViewPayEndDays, IsPaperLink, ViewMateFlow, GotoAgio, IsHideColor, HideWeight,
        HideCharge, HideHandleMan, OutSaveHint, SellerFromStuff, HideSellorRate, HideSellorFix, SaleInvoiceNum,
        OutRidByClient, OutRidByOuted, ProfitRidCard, ProfitRidInvoice, ZeroAmtToNull, ZeroNumToNull, ViewSaleProfit,
        HideTotalOutAgio, OutProtectMonth, HandleManIsOpr, RptManIsOpr, HideRealAmt, ClientRemark, OutRemainNum,
        ViewClientOwe, PriorSalePrice, PriorPriceGet, MustHighInPrice, CursorToClient, ORealAmtToNull,
        OutHideClientType, OutViewInvoiceMemo, ReciNoPriorRec, OutRealAmtNULL, InRealAmtNULL, HideChargeIn,
        OutNotAutoAmtMode, OutHisBuyAmt, OutHideInPrice, ViewGetDays, NoOutNoIni, OutMateFromDic, ReciPreRePrice,
        OutReciPrice, LowestBuyPrice, IndentNotReRow, ReciNotGHFee, ValidDayNot01, AutoValidToMonth, AutoPriorMate,
        Prior30, SelfMateTypeNo, ViewFactory_Code, Pattern_Find, RidClientPrize, HideAmtMode, HideInTax,
        PopIndentRemain, PosNoneSaleNo, PosNoneClient, PosNoneScore, PosTel, PosAmtMode, PosNoneCasher, CardTypePre,
        PactFmtClient, HideDefOutNum, HideFWItem, UseSupplyType, HideClient, HideScore, HideStuff, AutoWarn,
        PermitOut, ScanBar, SelfNoOnScan, HideOutStockWarn, ViewCreate_Addr, ViewCreate_Date, ViewFace_Quali,
        ViewChk_Conclu, CacuAgio, OutViewAgio, CacuFitPrice, HideRemainNum, ViewTax, ViewOutTax, OutMemoTax,
        ViewBizType, ViewRow_Remark, FourDir, ViewTraffic, ViewReceiveMan, ViewHold, ViewPact, EverySRate,
        Need_InAudit, AuditManEdit, AuditDateEdit, SupplierMustAudit, ClientMustAudit, ViewReceipt, ViewChkMan,
        ViewAccMan, ViewKeepMan, ViewBuyMan, ViewHaveNum, OutReCheckMan, JobHideRetail, LimitAccUser, AgentSale,
        ChkCostPrice, SellPopFW, ChkRetailPrice, ListByBatNo, ChkHoldAmt, ChkValidDate, ChkListHideCN0,
        ViewFirstPrice, ViewPreRetailPrice, ViewPreJobPrice, ViewLowestPrice, ViewPatternSame, SellerLowPrice,
        JobPriceSale, CnAbbrLook, BackMateNum, OutPopDicRemark, HideCrt_ValidWarn, HideDic_ValidWarn, ViewSeller,
        ViewBatch_No, OBatchNo, OutNegNum, MutiStoreOut, MutiStoreIn, AutoRemarkIn, AutoRemarkOut, StoreNull,
        OnlyCnMedi, CheckedQryDate, QryDateToday, OutInvoice, ViewInAgio, InIsJobAgio, PerRetailPrice, HideVantrix,
        AutoBakDB, NotHintBakDB, Bak31Day, HideNavi, LockAllScreen, ViewValid_Date, AutoValidDateWarn,
        ReVisitWarnOnLog, PrizeNoneZero, AutoListGspFile, DayRptOnLog, WarnClientBirth, WarnClientEnd, WarnUnSale,
        WarnGetDays, CarCareWarn, ClientCertWarn, ClientPermitWarn, ClientGSPWarn, SupplyCertWarn, SupplyPermitWarn,
        SupplyGSPWarn, SupplyImpowerWarn, NeedAudit, Store_Fix, Settle_Vis, BigFixNo, ClientFixNo, ListMoreFix,
        OneFixToMutiOut, RealSettle, Work_Price, SelfDef, ViewPack, BreakToTiny, ViewAuthorNo, AuthorNoOfIn,
        PrnSelfDefNo, AccDefAmt, PrizeFromDic, UseClientScreen, OpenCashOnCS, IsApp_Title, PrnByNotepad,
        PrintPOSAfterSave, PrnPOSNotCashBox, PopCashForm, NonePopAmtView, PopSoundAmt, CashBoxNotNullLine, NPForBox,
        NoneTitleOrder, PopCashPos, PopAmtPos, HidePosSeller, HidePosClient, HidePosAmtMode, HidePosBarNo;
    // Numbers: rates, percents, decimals, copies and day or month counts.
    TNumberSetting InvoiceRate, ScoreRate, CardAgio, AmtDigitNum, DigitNumOfNum, PreRetailPara, PreJobPara,
        PosCopys, PosNullNums, SettleAgio, SettleWorkPrice, InWarnMonth, MaxHold_Days, DefHold_Days, PercentTax,
        PercentPrize, PercentAward, PercentForfeit, ClientBirthDays, ClientEndDays, ClientCertEndDays,
        ClientPermitEndDays, ClientGSPEndDays, SupplyCertEndDays, SupplyPermitEndDays, SupplyImpowerEndDays,
        SupplyGSPEndDays, CarCareDays, OutGetDays, PosCursorIndex;
    // Texts and codes, read as the text they are stored as.
    QString GoodsTitle, SellerTitle, CreateAddrTitle, AgioTitle, SeriesNo, ComDivMode, PopFwPre, PreRetailType,
        PreJobType, InUnitPriceType, SoftSkinStyle, PosSelStyle, PosPageWidth, PosTitle1, PosTitle2, PosTail1,
        PosTail2, PosTail3, PosTail4, CarNoPre, IndentPrnNo, PopCodeDefaultPos, PrizeSheetStyle, OutArith,
        PosB_DWP, LPTPort, CashBoxPort, ClientScreenPort, CashBoxCMD, AppTitle, AppTitleVer, OrgAppTitle;
    qint8 SysModel = 0;   // 0 standard, 1 concise
};

extern TSysPara SysPara;

// Where a setting of either type stands in TSysPara, for the tables that load, save and edit
// every setting alike by its stored text.
class TSettingField {
public:
    constexpr TSettingField(std::nullptr_t = nullptr) {}
    constexpr TSettingField(QString TSysPara::*text) : text_(text) {}
    constexpr TSettingField(TFlagSetting TSysPara::*flag) : flag_(flag) {}
    constexpr TSettingField(TNumberSetting TSysPara::*number) : number_(number) {}

    QString& text(TSysPara& p) const { return flag_ ? (p.*flag_).text : number_ ? (p.*number_).text : p.*text_; }
    const QString& text(const TSysPara& p) const {
        return flag_ ? (p.*flag_).text : number_ ? (p.*number_).text : p.*text_;
    }
    bool isFlag() const { return flag_ != nullptr; }
    explicit operator bool() const { return text_ || flag_ || number_; }
    bool operator==(const TSettingField&) const = default;

private:
    QString TSysPara::*text_ = nullptr;
    TFlagSetting TSysPara::*flag_ = nullptr;
    TNumberSetting TSysPara::*number_ = nullptr;
};

// The product label appended to printed titles; empty when HideVantrix is "Y".
extern QString BrandLabel;

// The word the shop uses for its goods in captions and messages: the goods title, or "商品".
QString GoodsWord();

// The caption of the place of origin: the origin title, or "产地" when the shop has none.
QString OriginWord();
