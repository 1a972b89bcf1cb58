#pragma once
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/sql_transaction.h"

#include <QtGlobal>

// The clinic views belong to the drug series: the login's upgrade makes them, a test or bench
// database gets them here.
inline void EnsureClinicViews() {
    for (const char* view : {"V_gReciCn", "V_gReciWest", "V_gReciFee", "V_gRecHis", "V_gRecipe"}) {
        const SchemaRoutine* text = ProgramSchema(true).view(QLatin1String(view));
        if (!text) qFatal("%s does not travel inside the program", view);
        if (!FbCatalogue(MainDatabase()).ViewExists(QLatin1String(view))) SqlExec(MainDatabase(), text->text);
    }
}
