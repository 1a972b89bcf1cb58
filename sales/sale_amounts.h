#pragma once
// The money of a sales line as the document stores it: the list price (零售价 or 批发价) and the
// price after discount at the amount digits, and a line's amounts those prices times its
// quantity, rounded again.  The row amount, the line's points and its discount, on screen,
// in the saved document and on the receipt, all come from these, so they agree to the cent.

// The list price as the document keeps it.
double SaleListPrice(double typed);
// A price times the quantity, the price as the document keeps it: the amount it stores.
double SaleLineAmount(double price, double qty);
// What the line gives off its list price: the list amount less the amount after discount.
double SaleLineDiscount(double listPrice, double outPrice, double qty);
// The amount a line's points are counted on: the list price after discount as the document
// keeps it (tax left out) times the quantity.
double SalePointsAmount(double listPrice, double agio, double qty);
