// The list control against its peers in the same run: filling and sorting
// against std::stable_sort of the same keys, and a one-row scroll against a
// full repaint of the item area.
#include "import/QzNewList.h"
#include "platform/forms/Form.h"
#include "shell/frmEmpty.h"

#include "BenchApplication.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kItems = 10000;

double Seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median over rounds of the time of `ours` over the time of `peer`,
// each pair measured back to back so both see the same load.
double Ratio(const std::function<void()>& ours, const std::function<void()>& peer, int rounds)
{
    std::vector<double> ratios;
    for (int i = 0; i < rounds; ++i) {
        const double a = Seconds(ours);
        ratios.push_back(a / Seconds(peer));
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

// Camera-like file names in a shuffled order, with sizes and dates.
QzNewListStore::MultipleItems Files()
{
    QzNewListStore::MultipleItems a;
    std::vector<int> order(kItems);
    for (int i = 0; i < kItems; ++i)
        order[size_t(i)] = i;
    std::mt19937 random(7);
    std::shuffle(order.begin(), order.end(), random);
    a.Caption.assign(kItems + 1, QString());
    a.TagKey.assign(kItems + 1, QString());
    a.OtherColumnsCapt.assign(2 * kItems + 1, QString());
    a.OtherColumnsData.assign(2 * kItems + 1, QVariant());
    for (int i = 1; i <= kItems; ++i) {
        const int n = order[size_t(i - 1)];
        a.Caption[size_t(i)] = QStringLiteral("IMG_%1.JPG").arg(n, 5, 10, QLatin1Char('0'));
        a.TagKey[size_t(i)] = QStringLiteral("/media/karte/DCIM/") + a.Caption[size_t(i)];
        a.OtherColumnsCapt[size_t(i)] = QStringLiteral("%1 KB").arg(n % 9000 + 100);
        a.OtherColumnsData[size_t(i)] = n % 9000 + 100;
        a.OtherColumnsCapt[size_t(kItems + i)] = QStringLiteral("12.05.2024");
    }
    return a;
}

void Columns(QzNewListStore& list)
{
    std::vector<bool> icons{false, true, false, false};
    list.SetColumns({"", "Name", "Größe", "Datum"}, {0, 0, 1, 0}, {0, 160, 70, 110}, icons, {0, 2, 4, 4},
                    {0, 1, 2, 3}, false, false, false);
}

void BM_QzNewList(benchmark::State& state)
{
    EnsureBenchApplication();
    const QzNewListStore::MultipleItems files = Files();
    double ratioSort = 0, ratioScroll = 0;
    for (auto _ : state) {
        // Filling with three columns and sorting by the name, against a
        // stable sort of the same names with the same comparison.
        ratioSort = Ratio(
            [&] {
                QzNewListStore list;
                Columns(list);
                list.AddMultipleItems(files, false, false, false);
                list.Sort(false, false, false);
                benchmark::DoNotOptimize(list.OrderList.data());
            },
            [&] {
                std::vector<QString> keys(files.Caption.begin() + 1, files.Caption.end());
                std::stable_sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
                    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
                });
                benchmark::DoNotOptimize(keys.data());
            },
            15);

        // A one-row scroll against a full repaint of the visible rows.
        forms::Form host;
        host.Move(0, 0, 640, 480);
        QzNewList list(&host);
        Columns(list);
        QzNewListStore::MultipleItems some = files;
        some.Caption.resize(1001);
        list.AddMultipleItems(some, false, false, false);
        list.Move(0, 0, 600, 440);
        list.Show();
        int32_t value = 100;
        list.VScroll.SetValue(value);
        ratioScroll = Ratio(
            [&] {
                value = value == 100 ? 101 : 100;
                list.VScroll.SetValue(value);
            },
            [&] { list.SetListTopMinus(list.ListTopMinus()); }, 41);
    }
    forms::Unload<frmEmpty>();
    std::printf("%-62s %6.2f  (target <= 3.00)\n",
                "list: add 10000 items with 3 columns and sort / std::stable_sort", ratioSort);
    std::printf("%-62s %6.2f  (target <= 0.20)\n", "list: one-row scroll / full repaint of the item area",
                ratioScroll);
}

BENCHMARK(BM_QzNewList)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
