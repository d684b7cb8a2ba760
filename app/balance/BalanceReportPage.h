#pragma once
// The report a designer opens: one self-contained HTML page with the pacing targets, a chart
// per figure (cash and level over time per seed, time per level, catch times per kind and level,
// idle time by level, the whole game and the tutorial per seed) and the figures as tables.
#include <string>
#include <vector>

#include "app/balance/BalanceFigures.h"
#include "app/balance/TelemetryRun.h"

class BalanceReportPage {
public:
    static std::string Html(const std::vector<TelemetryRun>& telemetry, const BalanceFigures& figures);
};
