#pragma once
#include <QString>

// The record pickers (common/lookup_pickers.cpp): each lists the records a window chooses one
// of, in the plain picker, the chosen row in CodeResult.
// The client and supplier editors' own lists of the record to modify or delete.
void PickClientForEdit(const QString& text, const QString& filter);
void PickSupplierForEdit(const QString& text, const QString& filter);
// A client with the personal columns the clinic's patient takes (Sex, IDcard, Client_Com, …);
// clients may be added and edited in it.
void PickClientDetail(const QString& text, const QString& filter);
void PickOperatorWithGroup(const QString& text, const QString& filter);
// The GSP registers' records (ListNo first), to modify or delete one.
void PickTrainRec(const QString& text, const QString& filter);
void PickNotQuaMedi(const QString& text, const QString& filter);
void PickStoreRec(const QString& text, const QString& filter);
void PickEquipment(const QString& text, const QString& filter);
// A goods item's batches with stock left in the unit: Material_ID, Material_Name, Batch_No, Pre_RetailPrice.
void PickStockBatch(const QString& text, const QString& filter);
// The sales bills still owing (OutBase_No, PerOut_Date, OShould_Amt, …); the picker may show the paid ones too.
void PickDebtOutBill(const QString& text, const QString& filter);
// The unit's expense rows (ListNo first).
void PickSupplierPay(const QString& text);
