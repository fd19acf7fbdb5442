#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

// The significance of a sample against its law, for the tests of random draws: each test draws
// from a fixed seed, so its verdict is fixed too, and its bound (p below 1e-6) is far enough out
// that a correct sampler meets it for any seed one might pick.
namespace kelvane::fit {

// The chance that chi-square with `freedom` degrees reaches `statistic`: the regularised upper
// incomplete gamma Q(freedom / 2, statistic / 2), by its series below a + 1 and its continued
// fraction above.
inline double ChiSquareTail(double statistic, int freedom) {
    const double a = 0.5 * freedom;
    const double x = 0.5 * statistic;
    if (x <= 0.0) return 1.0;
    const double front = std::exp(-x + a * std::log(x) - std::lgamma(a));
    if (x < a + 1.0) {
        double term = 1.0 / a, sum = term;
        for (double ap = a; std::fabs(term) > 1e-17 * std::fabs(sum);) {
            ap += 1.0;
            term *= x / ap;
            sum += term;
        }
        return 1.0 - sum * front;
    }
    const double tiny = 1e-300;
    double b = x + 1.0 - a, c = 1.0 / tiny, d = 1.0 / b, h = d;
    for (int i = 1; i < 10000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        if (std::fabs(d) < tiny) d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny) c = tiny;
        d = 1.0 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1.0) < 1e-16) break;
    }
    return front * h;
}

// Pearson's chi-square of counts against expected chances (summing to 1), with the cells of
// small expectation pooled with their neighbours until each pool expects at least 20, so that
// the statistic follows its law; returns the tail chance.
inline double ChiSquarePValue(std::span<const std::int64_t> counts,
                              std::span<const double> chances) {
    std::int64_t total = 0;
    for (std::int64_t c : counts) total += c;
    std::vector<double> expected{0.0}, observed{0.0};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (expected.back() >= 20.0) {
            expected.push_back(0.0);
            observed.push_back(0.0);
        }
        expected.back() += chances[i] * static_cast<double>(total);
        observed.back() += static_cast<double>(counts[i]);
    }
    if (expected.size() > 1 &&
        expected.back() < 20.0) {  // the short last pool joins the one before
        expected[expected.size() - 2] += expected.back();
        observed[observed.size() - 2] += observed.back();
        expected.pop_back();
        observed.pop_back();
    }
    double statistic = 0.0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        statistic += (observed[i] - expected[i]) * (observed[i] - expected[i]) / expected[i];
    }
    return ChiSquareTail(statistic, static_cast<int>(expected.size()) - 1);
}

// The chance that a sample of n from the law reaches the Kolmogorov-Smirnov distance d:
// Q(lambda) = 2 sum (-1)^(j-1) exp(-2 j^2 lambda^2), lambda = (sqrt n + 0.12 + 0.11 / sqrt n) d.
inline double KolmogorovPValue(double distance, std::size_t n) {
    const double root = std::sqrt(static_cast<double>(n));
    const double lambda = (root + 0.12 + 0.11 / root) * distance;
    if (lambda < 0.2) return 1.0;
    double sum = 0.0, sign = 1.0;
    for (int j = 1; j <= 100; ++j) {
        sum += sign * std::exp(-2.0 * j * j * lambda * lambda);
        sign = -sign;
    }
    return std::clamp(2.0 * sum, 0.0, 1.0);
}

// The Kolmogorov-Smirnov distance of a sample from a continuous law by its distribution
// function; sorts the sample.
inline double KolmogorovDistance(std::vector<double>& sample,
                                 const std::function<double(double)>& cdf) {
    std::sort(sample.begin(), sample.end());
    const double n = static_cast<double>(sample.size());
    double distance = 0.0;
    for (std::size_t i = 0; i < sample.size(); ++i) {
        const double f = cdf(sample[i]);
        distance = std::max(
            {distance, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
    }
    return distance;
}

}  // namespace kelvane::fit
