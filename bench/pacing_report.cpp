/*
 * Turns clock readings into one printed line on how evenly they came: gaps between neighbouring
 * readings are compared with the ideal period, and their sorted absolute deviations give the
 * median, 99th percentile and maximum.
 */
#include "bench/pacing_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
constexpr double kPercentile = 0.99;
constexpr double kMedian = 0.5;

// The deviation at a share of the sorted deviations.
double At(const std::vector<double>& sorted, double share) {
    // For 200 deviations a share of 0.5 picks index 100; an empty list would make size() - 1 wrap
    // round.
    const size_t at = std::min(sorted.size() - 1,
                               static_cast<size_t>(share * static_cast<double>(sorted.size())));
    return sorted[at];
}
}  // namespace

void ReportPacing(const char* what, const std::vector<uint64_t>& moments, double frequency,
                  int fps, int skipSeconds) {
    const double period = 1.0 / fps;
    // The skip is counted in nominal ticks, not measured time: 2 seconds at 30 fps makes
    // moments[61] - moments[60] the first interval.
    const size_t first = static_cast<size_t>(skipSeconds) * fps;
    std::vector<double> deviations;
    double sum = 0.0;
    for (size_t n = first + 1; n < moments.size(); ++n) {
        const double interval = static_cast<double>(moments[n] - moments[n - 1]) / frequency;
        sum += interval;
        deviations.push_back(std::fabs(interval - period));
    }
    // Returning here keeps the mean from dividing by zero and At from an empty list.
    if (deviations.empty()) {
        std::printf("%s: no ticks measured\n", what);
        return;
    }
    const double mean = sum / static_cast<double>(deviations.size());
    std::sort(deviations.begin(), deviations.end());
    std::printf("%s: intervals %zu mean_ms %.4f period_ms %.4f mean_error_pct %.3f "
                "p50_dev_ms %.3f p99_dev_ms %.3f max_dev_ms %.3f\n",
                what, deviations.size(), mean * 1e3, period * 1e3,
                (mean - period) / period * 100.0, At(deviations, kMedian) * 1e3,
                At(deviations, kPercentile) * 1e3, deviations.back() * 1e3);
}
