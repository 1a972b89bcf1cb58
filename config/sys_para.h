#pragma once
#include <QString>

// Every system parameter as a text field named after its key, loaded at login.
struct TSysPara {
    QString GoodsTitle;
    QString SeriesNo;
    QString SoftSkinStyle;
    QString IsApp_Title;
    QString AppTitle;
    QString AppTitleVer;
    QString OrgAppTitle;
};

extern TSysPara SysPara;
