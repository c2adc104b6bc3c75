#pragma once
// The pacing line both the game's pacing probe and the bare SDL program print, which the
// frame-pacing script reads.

#include <cstdint>
#include <vector>

// Prints "<what>: intervals N mean_ms M period_ms P mean_error_pct E p50_dev_ms H p99_dev_ms D
// max_dev_ms X" for the intervals between successive moments (performance counter readings at `frequency`
// per second), leaving out the first `skipSeconds` seconds at `fps` ticks per second.
void ReportPacing(const char* what, const std::vector<uint64_t>& moments, double frequency,
                  int fps, int skipSeconds);
