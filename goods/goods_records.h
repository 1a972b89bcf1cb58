#pragma once
#include <QString>

// The code the goods card proposes for a new goods item of a class: the class prefix (big +
// small class, or big + mid + small class when FourDir is "Y") and the next counter, at least
// four digits.  The counter is the largest number among the goods of that class and the codes
// that begin with the prefix, plus one, so 9999 is followed by 10000 and 10000 by 10001.
QString NextGoodsCode(const QString& bigType, const QString& midType, const QString& tinyType);
