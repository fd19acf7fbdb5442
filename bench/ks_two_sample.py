"""The two-sample Kolmogorov-Smirnov test, for comparing two walks' distributions of a measure.

The statistic is the largest gap between the two empirical distribution functions; its p value
is the asymptotic Kolmogorov distribution's tail with Stephens' correction for small samples,
which is accurate to a few per cent from about 20 values a sample."""

import math


def statistic(a, b):
    a, b = sorted(a), sorted(b)
    i = j = 0
    gap = 0.0
    while i < len(a) and j < len(b):
        x = min(a[i], b[j])
        while i < len(a) and a[i] == x:
            i += 1
        while j < len(b) and b[j] == x:
            j += 1
        gap = max(gap, abs(i / len(a) - j / len(b)))
    return gap


def p_value(d, n, m):
    en = math.sqrt(n * m / (n + m))
    lam = (en + 0.12 + 0.11 / en) * d
    if lam < 1e-3:
        return 1.0
    total = 0.0
    for k in range(1, 101):
        term = 2 * (-1) ** (k - 1) * math.exp(-2 * k * k * lam * lam)
        total += term
        if abs(term) < 1e-12:
            break
    return min(1.0, max(0.0, total))
