/*
 * Rounds a price before multiplying it by the quantity and the product after; the discount is the
 * difference of two such amounts, not rounded again.
 */
#include "sales/sale_amounts.h"

#include "common/value_format.h"

double SaleListPrice(double typed) { return RoundAmount(typed); }

double SaleLineAmount(double price, double qty) { return RoundAmount(RoundAmount(price) * qty); }

double SaleLineDiscount(double listPrice, double outPrice, double qty) {
    return SaleLineAmount(listPrice, qty) - SaleLineAmount(outPrice, qty);
}

double SalePointsAmount(double listPrice, double agio, double qty) { return SaleLineAmount(SaleListPrice(listPrice) * agio, qty); }
