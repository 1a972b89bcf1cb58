#pragma once
#include <QString>

// A command, button or picker whose window or service is not built yet tells the operator
// so and changes nothing: "<what>尚未提供，未作任何修改！".
QString NotProvidedText(const QString& what);
void ShowNotProvided(const QString& what);
