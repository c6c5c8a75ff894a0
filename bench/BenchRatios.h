#pragma once
// Ratio lines of the bench table: a benchmark file registers "ours against a
// peer" once, and the table prints ours / peer from the same run with its
// target as `<what>  <ratio>  (target <= <limit>)`.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace benchratios {

struct Line {
    std::string what;
    std::string ours; // benchmark run names, as reported
    std::string peer; // empty: `peerMs` is the fixed peer
    double peerMs = 0;
    double limit = 0;
};

inline std::vector<Line>& Lines()
{
    static std::vector<Line> lines;
    return lines;
}

inline bool Add(Line line)
{
    Lines().push_back(std::move(line));
    return true;
}

// One line of the table: what, the ratio and its target.
inline void PrintRatio(const std::string& what, double ratio, double limit)
{
    std::printf("%-58s %10.2f  (target <= %.2f)\n", what.c_str(), ratio, limit);
}

// The line of ours against its peer, both measured in this run; a line one
// of whose sides was not measured (a run filtered to other benchmarks, or
// one that failed) is not printed.
inline void PrintMeasuredRatio(const std::string& what, double ours, double peer, double limit)
{
    if (ours > 0 && peer > 0)
        PrintRatio(what, ours / peer, limit);
}

// Tables of their own that benchmark files print after the ratio lines
// (with PrintRatio for every line that has a target).
inline std::vector<std::function<void()>>& Reports()
{
    static std::vector<std::function<void()>> reports;
    return reports;
}

// Writes a fixture file whole; false when it could not.
inline bool WriteBenchFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The 6000 x 4000 photo-like JPEG of the run (made once, on first use), the
// file the djpeg peer decodes.
QString BenchPhotoJpeg();
// A small photo: a 2000 x 1500 JPEG (made once, on first use).
QString BenchSmallJpeg();
// The 16,384 x 16,384 PNG of one colour of the run (made once, on first use).
QString BenchHugePng();

// The resident memory of the process in MB.
double ResidentMB();
// The most resident memory of the process in MB since it started, or since
// ResetPeakResident (false when the peak could not be reset).
double PeakResidentMB();
bool ResetPeakResident();

// The middle one of values (of an even count, the upper of the two).
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median over rounds of ours / peer, each pair measured back to back by
// seconds (the time a work takes).
inline double MedianRatio(const std::function<void()>& ours, const std::function<void()>& peer, int rounds,
                          const std::function<double(const std::function<void()>&)>& seconds)
{
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        const double a = seconds(ours);
        ratios.push_back(a / std::max(1e-9, seconds(peer)));
    }
    return Median(std::move(ratios));
}

// The best time of ours over the best time of the peer, the two timed by
// seconds in turns over rounds. For work whose time swings with the load of
// the machine in ways the peer's does not (ours on every core, the peer on
// one): each side's best round is what it takes when the machine lets it run.
inline double BestRatio(const std::function<void()>& ours, const std::function<void()>& peer, int rounds,
                        const std::function<double(const std::function<void()>&)>& seconds)
{
    double best = 1e300, bestPeer = 1e300;
    for (int i = 0; i < rounds; ++i) {
        best = std::min(best, seconds(ours));
        bestPeer = std::min(bestPeer, seconds(peer));
    }
    return best / std::max(1e-9, bestPeer);
}

} // namespace benchratios
