#pragma once
#include <memory>

class TReport;
class TSMDataSet;

// The report the engine runs for a designed template over the document's rows: every designed
// item becomes what prints it (system fields their texts, shapes their lines, art text its
// picture, sums in capitals their words), band frames their lines, and the rows are bound.
// `data` must outlive the report.
std::unique_ptr<TReport> RunnableReport(const TReport& designed, TSMDataSet& data);
