#pragma once
#include <QString>

// The services of vehicle repair (repair/service_items.cpp): the service items, found by name
// or created, and their goods class; false after a reported failure.
bool FindOrAddServiceItem(const QString& itemName, QString& goodsID);
bool EnsureServiceClass();
