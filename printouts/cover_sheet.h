#pragma once
// The printed cover sheet before a chart: the person, the preparer, the
// summary and the legend, ended by a form feed.

#include "printouts/print_job.h"
#include "ui/report_page.h"

namespace kv {

// The sheet's lines for the request; the preparer comes from DEALERID.DAT
// (throws DataFileError).
ReportPage cover_sheet_page(const ChartRequest& request);

// The sheet as a printed page, ended by a form feed. Throws PrinterFailure.
void print_cover_sheet(PrintJob& job);

}  // namespace kv
