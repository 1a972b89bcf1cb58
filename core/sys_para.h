#pragma once
#include <QString>

// Every system parameter as a text field named after its key, loaded at login: the keys of
// sPaEx, the switches and goods word of sPara, the product series, two fixed captions and
// the workstation values of APara.ini and the one-value files.
struct TSysPara {
    QString GoodsTitle, SellerTitle, CreateAddrTitle, AgioTitle, ViewInvoiceNo, ViewPayEndDays;
    QString IsPaperLink, SeriesNo;
    qint8 SysModel = 0;   // 0 standard, 1 concise
    QString ComDivMode, ViewMateFlow, GotoAgio, IsHideColor, HideWeight, HideCharge, HideHandleMan;
    QString OutSaveHint, SellerFromStuff, HideSellorRate, HideSellorFix, SaleInvoiceNum;
    QString OutRidByClient, OutRidByOuted, ProfitRidCard, ProfitRidInvoice, ZeroAmtToNull;
    QString ZeroNumToNull, PopFwPre, CardAgio, InvoiceRate, ScoreRate, AmtDigitNum, DigitNumOfNum;
    QString PreRetailType, PreRetailPara, PreJobType, PreJobPara, InUnitPriceType, ViewSaleProfit;
    QString HideTotalOutAgio, OutProtectMonth, HandleManIsOpr, RptManIsOpr, HideRealAmt;
    QString ClientRemark, OutRemainNum, ViewClientOwe, PriorSalePrice, PriorPriceGet;
    QString MustHighInPrice, CursorToClient, ORealAmtToNull, OutHideClientType, OutViewInvoiceMemo;
    QString ReciNoPriorRec, OutRealAmtNULL, InRealAmtNULL, HideChargeIn, OutNotAutoAmtMode;
    QString OutHisBuyAmt, OutHideInPrice, ViewGetDays, NoOutNoIni, OutMateFromDic, ReciPreRePrice;
    QString OutReciPrice, LowestBuyPrice, IndentNotReRow, ReciNotGHFee, ValidDayNot01;
    QString AutoValidToMonth, AutoPriorMate, Prior30, SelfMateTypeNo, ViewFactory_Code, Pattern_Find;
    QString RidClientPrize, HideAmtMode, HideInTax, PopIndentRemain, SoftSkinStyle, PosNoneSaleNo;
    QString PosNoneClient, PosNoneScore, PosTel, PosAmtMode, PosNoneCasher, PosSelStyle;
    QString PosPageWidth, PosCopys, PosNullNums, PosTitle1, PosTitle2, PosTail1, PosTail2, PosTail3;
    QString PosTail4, CardTypePre, PactFmtClient, HideDefOutNum, HideFWItem, UseSupplyType;
    QString HideClient, HideScore, HideStuff, AutoWarn, CarNoPre, SettleAgio, SettleWorkPrice;
    QString PermitOut, ScanBar, SelfNoOnScan, HideOutStockWarn, ViewCreate_Addr, ViewCreate_Date;
    QString ViewFace_Quali, ViewChk_Conclu, CacuAgio, OutViewAgio, CacuFitPrice, HideRemainNum;
    QString ViewTax, ViewOutTax, OutMemoTax, ViewBizType, ViewRow_Remark, FourDir, ViewTraffic;
    QString ViewReceiveMan, ViewHold, ViewPact, EverySRate, Need_InAudit, AuditManEdit;
    QString AuditDateEdit, SupplierMustAudit, ClientMustAudit, ViewReceipt, ViewChkMan, ViewAccMan;
    QString ViewKeepMan, ViewBuyMan, ViewHaveNum, OutReCheckMan, JobHideRetail, LimitAccUser;
    QString AgentSale, ChkCostPrice, SellPopFW, ChkRetailPrice, ListByBatNo, ChkHoldAmt;
    QString ChkValidDate, ChkListHideCN0, ViewFirstPrice, ViewPreRetailPrice, ViewPreJobPrice;
    QString ViewLowestPrice, ViewPatternSame, SellerLowPrice, JobPriceSale, IndentPrnNo, CnAbbrLook;
    QString BackMateNum, OutPopDicRemark, HideCrt_ValidWarn, HideDic_ValidWarn, ViewSeller;
    QString ViewBatch_No, OBatchNo, OutNegNum, MutiStoreOut, MutiStoreIn, AutoRemarkIn;
    QString AutoRemarkOut, StoreNull, OnlyCnMedi, CheckedQryDate, QryDateToday, OutInvoice;
    QString ViewInAgio, InIsJobAgio, PerRetailPrice, HideVantrix, AutoBakDB, NotHintBakDB, Bak31Day;
    QString HideNavi, LockAllScreen, ViewValid_Date, AutoValidDateWarn, ReVisitWarnOnLog;
    QString PopCodeDefaultPos, PrizeNoneZero, PrizeSheetStyle, AutoListGspFile, DayRptOnLog;
    QString WarnClientBirth, WarnClientEnd, WarnUnSale, WarnGetDays, CarCareWarn, ClientCertWarn;
    QString ClientPermitWarn, ClientGSPWarn, SupplyCertWarn, SupplyPermitWarn, SupplyGSPWarn;
    QString SupplyImpowerWarn, NeedAudit, Store_Fix, Settle_Vis, BigFixNo, ClientFixNo, ListMoreFix;
    QString OneFixToMutiOut, RealSettle, Work_Price, OutArith, InWarnMonth, PosB_DWP, SelfDef;
    QString ViewPack, BreakToTiny, ViewAuthorNo, AuthorNoOfIn, PrnSelfDefNo, AccDefAmt, MaxHold_Days;
    QString DefHold_Days, PercentTax, PercentPrize, PercentAward, PercentForfeit, PrizeFromDic;
    QString LPTPort, CashBoxPort, ClientScreenPort, CashBoxCMD, UseClientScreen, OpenCashOnCS;
    QString IsApp_Title, AppTitle, AppTitleVer, OrgAppTitle, PrnByNotepad, PrintPOSAfterSave;
    QString PrnPOSNotCashBox, PopCashForm, NonePopAmtView, PopSoundAmt, CashBoxNotNullLine, NPForBox;
    QString NoneTitleOrder, ClientBirthDays, ClientEndDays, ClientCertEndDays, ClientPermitEndDays;
    QString ClientGSPEndDays, SupplyCertEndDays, SupplyPermitEndDays, SupplyImpowerEndDays;
    QString SupplyGSPEndDays, CarCareDays, OutGetDays, PopCashPos, PopAmtPos, HidePosSeller;
    QString HidePosClient, HidePosAmtMode, HidePosBarNo, PosCursorIndex;
};

extern TSysPara SysPara;

// The product label appended to printed titles; empty when HideVantrix is "Y".
extern QString BrandLabel;

// The word the shop uses for its goods in captions and messages: the goods title, or "商品".
QString GoodsWord();
